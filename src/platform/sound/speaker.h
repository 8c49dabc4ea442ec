// The speaker: words handed over by the program are synthesised on a thread of the
// speaker's own and played through the tone player. The program's flow never waits
// for it (say() only hands the words over), so one thread still runs the program;
// this thread only turns words into sound, as the tone player's worker turns tones
// into samples. New words cut short what is still being synthesised or said.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/host.h"
#include "platform/sound/speech_synthesis.h"
#include "platform/tone_player.h"

namespace platform {

class Speaker {
public:
    // Speaks through `player`, which must outlive the speaker.
    Speaker(std::unique_ptr<SpeechEngine> engine, TonePlayer& player);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Says the words one after the other, each in its language's voice.
    void say(std::vector<SpokenWords> words);

private:
    struct Request {
        std::vector<SpokenWords> words;
        std::chrono::steady_clock::time_point askedAt;
    };

    void work();  // the thread's loop
    // The samples of a request; cut short (and then not played) when newer words come.
    std::vector<std::int16_t> synthesize(const Request& request);
    bool superseded();  // true when newer words are waiting

    std::unique_ptr<SpeechEngine> engine_;
    TonePlayer& player_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> waiting_;  // under mutex_
    bool stopping_ = false;           // under mutex_
    std::thread thread_;              // last, so that it starts with everything in place
};

}  // namespace platform
