// Speech heard from the real program: the binary in a pseudo-terminal with ALSA's
// default device routed into a raw file, so that what the program played between two
// moments is the part of the file written between them.
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/program_steps.h"
#include "e2e/terminal_session.h"
#include "platform/sound/square_wave.h"
#include "platform/sound/sweeps.h"
#include "platform/sound/tone_analysis.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::SessionOptions;
using e2e::TerminalSession;

constexpr int RATE = 48000;  // the player's rate on ALSA's null device
// A sample counts as sound above this level (the tones' square wave stands at 8000).
constexpr int LOUD = 500;

// Keeps the program's ALSA configuration in the session's directory: the default PCM
// writes raw samples into sound.raw there.
class SpeechSession {
public:
    explicit SpeechSession(std::vector<std::string> arguments) {
        directory_ = fs::temp_directory_path() / ("lingotraxer-speech-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(++serial_));
        fs::create_directories(directory_);
        std::ofstream(directory_ / "asound.conf")
            << "pcm.!default { type file slave { pcm { type null } } file \"" << sound().string()
            << "\" format \"raw\" }\n";
        std::ofstream(directory_ / "VOCABLE.DAT", std::ios::binary)
            << testing_support::recordBytes(1, "Haus", "das", "house", "the");
        if (const char* old = std::getenv("ALSA_CONFIG_PATH")) oldConfig_ = old;
        ::setenv("ALSA_CONFIG_PATH", (directory_ / "asound.conf").c_str(), 1);
        SessionOptions options;
        options.directory = directory_;
        options.arguments = std::move(arguments);
        terminal_.emplace(options);
    }

    ~SpeechSession() {
        terminal_.reset();
        if (oldConfig_) ::setenv("ALSA_CONFIG_PATH", oldConfig_->c_str(), 1);
        else ::unsetenv("ALSA_CONFIG_PATH");
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    TerminalSession& terminal() { return *terminal_; }
    // Samples recorded so far.
    std::size_t mark() const {
        std::error_code error;
        const auto bytes = fs::file_size(sound(), error);
        return error ? 0 : static_cast<std::size_t>(bytes / 2);
    }
    // The samples recorded from `from` on.
    std::vector<std::int16_t> since(std::size_t from) const {
        std::ifstream in(sound(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from * 2));
        std::vector<std::int16_t> samples;
        std::int16_t sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
        return samples;
    }

private:
    fs::path sound() const { return directory_ / "sound.raw"; }

    fs::path directory_;
    std::optional<std::string> oldConfig_;
    std::optional<TerminalSession> terminal_;
    static inline int serial_ = 0;
};

bool fileDeviceWorks() {
    const fs::path directory = fs::temp_directory_path() / ("lingotraxer-speech-probe-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    std::ofstream(directory / "asound.conf") << "pcm.!default { type file slave { pcm { type null } } file \""
                                             << (directory / "probe.raw").string() << "\" format \"raw\" }\n";
    std::optional<std::string> old;
    if (const char* value = std::getenv("ALSA_CONFIG_PATH")) old = value;
    ::setenv("ALSA_CONFIG_PATH", (directory / "asound.conf").c_str(), 1);
    snd_pcm_t* probe = nullptr;
    const bool works = snd_pcm_open(&probe, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) >= 0;
    if (works) snd_pcm_close(probe);
    if (old) ::setenv("ALSA_CONFIG_PATH", old->c_str(), 1);
    else ::unsetenv("ALSA_CONFIG_PATH");
    fs::remove_all(directory);
    return works;
}

// Seconds of sound (samples above LOUD) from `first` on.
double loudSeconds(const std::vector<std::int16_t>& samples, std::size_t first = 0) {
    long loud = 0;
    for (std::size_t i = first; i < samples.size(); ++i) loud += std::abs(samples[i]) > LOUD;
    return static_cast<double>(loud) / RATE;
}

const char* const SET_UP[] = {"3", "N", "1", "N", "3", "1\r", "1\r", "N", " "};
const char* const ANSWER_PROMPT = "ENTER YOUR ANSWER:";
const char* const CONTINUE_PROMPT = "            Continue with testing     (Yes/No)  ?                ";

// From the main menu through the set-up to the moment before the first question,
// when the sound of the set-up has been recorded.
void setUpTestRun(TerminalSession& terminal) {
    for (const char* keys : SET_UP) {
        terminal.send(keys);
        terminal.settle(0.2);
    }
    terminal.settle(0.6);
}

class SpeechE2e : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fileDeviceWorks()) GTEST_SKIP() << "this ALSA library cannot open its file plugin";
    }
};

TEST_F(SpeechE2e, QuestionAndJudgedAnswerAreSpokenAndATypedKeyIsAnsweredAtOnce) {
    SpeechSession session({"--speak", "de,en"});
    TerminalSession& terminal = session.terminal();
    e2e::reachMainMenu(terminal);
    if (HasFatalFailure()) return;
    setUpTestRun(terminal);

    const std::size_t beforeQuestion = session.mark();
    terminal.send("N");  // no status change: the question comes
    ASSERT_TRUE(terminal.waitForText(13, 10, ANSWER_PROMPT));
    // A key typed while "Haus" is spoken is echoed before the word has ended.
    const auto typedAt = std::chrono::steady_clock::now();
    terminal.send("h");
    ASSERT_TRUE(terminal.waitForText(15, 10, "h"));
    const double echoSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - typedAt).count();
    terminal.settle(1.5);
    const double question = loudSeconds(session.since(beforeQuestion));
    EXPECT_GT(question, 0.1) << "the question's vocable is heard";
    EXPECT_LT(echoSeconds, question) << "the key's echo came after the word would have ended";

    const std::size_t beforeJudging = session.mark();
    terminal.send("ouse\r");  // right at once: the attention sweep, then the answer spoken
    ASSERT_TRUE(terminal.waitForText(23, 10, CONTINUE_PROMPT));
    terminal.settle(1.5);
    const auto judged = session.since(beforeJudging);
    const auto sweepSamples = static_cast<std::size_t>(
        sound_testing::sweepSeconds(sound_testing::soundEffects()[3]) * RATE);
    EXPECT_GT(loudSeconds(judged, sweepSamples + RATE / 20), 0.1) << "the answer is heard after the sweep";
}

TEST_F(SpeechE2e, NothingIsSpokenWithoutTheOptionOrWithTheSoundSwitchedOff) {
    for (const bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff ? "--speak de,en with the sound switched off" : "without --speak");
        SpeechSession session(switchedOff ? std::vector<std::string>{"--speak", "de,en"} : std::vector<std::string>{});
        TerminalSession& terminal = session.terminal();
        e2e::reachMainMenu(terminal);
        if (HasFatalFailure()) return;
        if (switchedOff) {
            terminal.send("6");  // the utilities menu
            terminal.settle(0.3);
            terminal.send("6");  // the sound switch
            ASSERT_TRUE(terminal.waitForText(16, 5, "SOUND has been turned OFF"));
            terminal.send(" ");
            terminal.settle(0.3);
            terminal.send("8");  // back to the main menu
            ASSERT_TRUE(terminal.waitForText(22, 30, e2e::PROMPT));
            terminal.settle(0.3);
        }
        setUpTestRun(terminal);
        const std::size_t before = session.mark();
        terminal.send("N");
        ASSERT_TRUE(terminal.waitForText(13, 10, ANSWER_PROMPT));
        terminal.send("house\r");
        ASSERT_TRUE(terminal.waitForText(23, 10, CONTINUE_PROMPT));
        terminal.settle(1.5);
        const auto heard = session.since(before);
        if (switchedOff) {
            EXPECT_EQ(loudSeconds(heard), 0.0);
        } else {
            // Only the attention sweep of the right answer sounds.
            const double sweep = sound_testing::sweepSeconds(sound_testing::soundEffects()[3]);
            EXPECT_LT(loudSeconds(heard), sweep + 0.02);
        }
    }
}

TEST_F(SpeechE2e, TheWarningSweepOfARefusedKeyMeasuresAsSpecifiedWithSpeechOn) {
    SpeechSession session({"--speak", "de,en"});
    TerminalSession& terminal = session.terminal();
    e2e::reachMainMenu(terminal);
    if (HasFatalFailure()) return;
    const std::size_t before = session.mark();
    terminal.send("9");  // not an item of the main menu
    terminal.settle(1.0);
    const auto heard = session.since(before);
    const auto spans = sound_testing::soundSpans(heard, RATE / 50);
    ASSERT_EQ(spans.size(), 1u);
    // The main menu answers a refused key with the falling, the warning and the falling
    // sweep, joined into one sound.
    const auto effects = sound_testing::soundEffects();
    sound_testing::Sweep refused{"refused key", {}};
    for (const auto* sweep : {&effects[1], &effects[2], &effects[1]})
        refused.tones.insert(refused.tones.end(), sweep->tones.begin(), sweep->tones.end());
    const auto tail = static_cast<std::size_t>(platform::samplesFor(platform::FADE_SECONDS, RATE));
    const double seconds = static_cast<double>(spans[0].end - tail - spans[0].begin) / RATE;
    EXPECT_NEAR(seconds, sound_testing::sweepSeconds(refused), 0.01 * sound_testing::sweepSeconds(refused));
    sound_testing::expectMeasuredAsTable(
        refused, sound_testing::measureSweep(heard, spans[0], tail, 0.3 * platform::SQUARE_WAVE_LEVEL, RATE));
}

}  // namespace
