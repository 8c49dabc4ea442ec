// The host of a real run: the user's terminal shows the screen model and gives the
// keys, the sound device plays the tones, the system clocks give the time.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_painter.h"
#include "platform/terminal/terminal_profile.h"
#include "platform/sound/speaker.h"
#include "platform/tone_player.h"

namespace platform {

class TerminalHost final : public Host {
public:
    // Sets the terminal up for the program; nothing, with the reason, when there is
    // no terminal or it is not fit for the program.
    static std::unique_ptr<TerminalHost> open(std::string& problem);
    // Puts the terminal back as it was.
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    // The Host operations on the terminal; see platform/host.h.
    void show(const ScreenModel& screen) override;
    std::optional<KeyPress> pollKey() override;
    KeyPress waitKey() override;
    void waitForInput(double seconds) override;
    bool takeTrappedEscape() override;
    void startTone(double hertz, double seconds) override;
    void speak(const std::vector<SpokenWords>& words) override;
    // Speaks from now on with the engine's voices, through the tone player.
    void startSpeech(std::unique_ptr<SpeechEngine> engine);
    void bell() override;
    double monotonicSeconds() override;
    void sleepSeconds(double seconds) override;
    double secondsSinceMidnight() override;
    void seedRandom(double seed) override;
    double nextRandom() override;
    bool monochrome() override;

private:
    // Starts on a terminal already set up by enterTerminalMode.
    explicit TerminalHost(TerminalProfile profile);

    // Waits up to `seconds` (negative: without end) for input or a terminal event,
    // then takes in whatever came.
    void pollInput(double seconds);
    // Waits out the pause that tells an Esc read last from the start of a sequence,
    // so that an Esc typed while the program worked is known as one now.
    void settleEscape();
    // Waits until a key is queued or the deadline has passed; true for a key.
    bool waitUntil(double deadline);
    // Reads the bytes that are waiting; a hang-up ends the program.
    void readTerminal();
    // Queues every key the bytes so far make up; while the terminal is too small to
    // show the screen, the keys are dropped, as no screen the user can see asked for them.
    void decodeKeys();
    // Takes a resize or resume and redraws the screen for it.
    void handleTerminalEvents();
    // Sends what the terminal needs to show the last model shown.
    void paint();

    TerminalProfile profile_;
    ScreenPainter painter_;      // refers to profile_
    KeyDecoder decoder_;
    std::deque<KeyPress> keys_;  // decoded keys the program has not read yet
    double lastInputAt_ = 0.0;  // when the last bytes came, to time out a lone Esc
    ScreenModel shown_;         // the model as last shown, to redraw after a resize
    bool haveScreen_ = false;
    std::unique_ptr<TonePlayer> tones_;
    std::unique_ptr<Speaker> speaker_;  // after tones_, which it speaks through
    SeededRandom random_;
};

}  // namespace platform
