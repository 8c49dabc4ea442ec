// The real device path: the player plays through ALSA into ALSA's own file plugin,
// chosen by an ALSA configuration in a temporary directory, and the recording is
// measured like the synthesized sound. Without a device there is silence and ALSA
// says nothing.
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "platform/sound/alsa_tone_player.h"
#include "platform/sound/square_wave.h"
#include "platform/sound/sweeps.h"
#include "platform/sound/tone_stream.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh directory for an ALSA configuration, made the process's ALSA_CONFIG_PATH
// for the length of the test (each test process has its own environment).
class AlsaDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lingotraxer-sound-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        if (const char* old = std::getenv("ALSA_CONFIG_PATH")) oldConfigPath_ = old;
    }

    void TearDown() override {
        if (oldConfigPath_) {
            setenv("ALSA_CONFIG_PATH", oldConfigPath_->c_str(), 1);
        } else {
            unsetenv("ALSA_CONFIG_PATH");
        }
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    // A new file each time: ALSA rereads its configuration only when the files change
    // by name or modification time.
    void useAlsaConfiguration(const std::string& text) {
        const fs::path path = directory_ / ("asound-" + std::to_string(++configurations_) + ".conf");
        std::ofstream(path) << text;
        setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
    }

    fs::path directory_;
    std::optional<std::string> oldConfigPath_;
    int configurations_ = 0;
};

struct Recording {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The format and samples of a WAV file with 16-bit samples.
Recording readWave(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Recording recording;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return recording;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = std::min<std::size_t>(littleEndian(bytes, at + 4, 4), bytes.size() - at - 8);
        if (id == "fmt " && size >= 16) {
            recording.channels = static_cast<int>(littleEndian(bytes, at + 10, 2));
            recording.rate = static_cast<int>(littleEndian(bytes, at + 12, 4));
            recording.bits = static_cast<int>(littleEndian(bytes, at + 22, 2));
        } else if (id == "data") {
            for (std::size_t i = at + 8; i + 2 <= at + 8 + size; i += 2) {
                recording.samples.push_back(static_cast<std::int16_t>(littleEndian(bytes, i, 2)));
            }
        }
        at += 8 + size + (size & 1);
    }
    return recording;
}

// How late the requests of the sweeps came: the latest after the end of the tone
// before, and the most that such delays added up to within one sweep.
struct Lateness {
    double single = 0.0;
    double summed = 0.0;
};

// Plays the sweeps as the console does, each request coming when the previous tone
// ends by the clock read after it was requested, with a silent pacing tone before each
// sweep and after the last. Lateness is taken from before one request to after the
// next, so that it is never less than what the player sees.
Lateness playSweeps(platform::TonePlayer& player, const std::vector<sound_testing::Sweep>& sweeps) {
    Lateness worst;
    std::optional<Clock::time_point> previousEnd;  // the previous request's start plus its tone
    const auto playPaced = [&](double hertz, double seconds, double& summed) {
        const auto length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        const Clock::time_point start = Clock::now();
        player.play(hertz, seconds);
        const Clock::time_point after = Clock::now();
        if (previousEnd) {
            const double late = std::chrono::duration<double>(after - *previousEnd).count();
            summed = std::max(0.0, summed + late);
            worst.single = std::max(worst.single, late);
            worst.summed = std::max(worst.summed, summed);
        }
        previousEnd = start + length;
        std::this_thread::sleep_until(after + length);
    };
    const double pacing = 3 * sound_testing::TICK_SECONDS;
    double ignored = 0.0;
    for (const sound_testing::Sweep& sweep : sweeps) {
        playPaced(30000, pacing, ignored);
        double summed = 0.0;
        for (const sound_testing::SweepTone& tone : sweep.tones) {
            playPaced(tone.hertz, tone.ticks * sound_testing::TICK_SECONDS, summed);
        }
    }
    playPaced(30000, pacing, ignored);
    return worst;
}

std::string fileDevice(const fs::path& path) {
    return "pcm.!default { type file slave { pcm { type null } } file \"" + path.string() +
           "\" format \"wav\" }\n";
}

TEST_F(AlsaDeviceTest, TheDevicePlaysEachSweepAtItsFrequenciesForItsDurations) {
    useAlsaConfiguration(fileDevice(directory_ / "probe.wav"));
    snd_pcm_t* probe = nullptr;
    if (snd_pcm_open(&probe, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        GTEST_SKIP() << "this ALSA library cannot open its file plugin, so nothing can be recorded";
    }
    snd_pcm_close(probe);

    // A sweep joins up only when its requests come on time; on a machine so loaded that
    // this test's own thread was held up beyond what the player absorbs, it plays again.
    const auto sweeps = sound_testing::soundEffects();
    Recording recording;
    Lateness lateness;
    for (int attempt = 1; attempt <= 5 && recording.samples.empty(); ++attempt) {
        const fs::path recordingPath = directory_ / ("tones-" + std::to_string(attempt) + ".wav");
        useAlsaConfiguration(fileDevice(recordingPath));
        std::unique_ptr<platform::TonePlayer> player = platform::openAlsaTonePlayer();
        ASSERT_NE(player, nullptr);
        lateness = playSweeps(*player, sweeps);
        player.reset();
        constexpr double MARGIN = 0.001;
        if (lateness.single < platform::JOIN_SECONDS - MARGIN && lateness.summed < platform::DRIFT_SECONDS - MARGIN) {
            recording = readWave(recordingPath);
        }
    }
    ASSERT_FALSE(recording.samples.empty()) << "in every attempt a request came up to " << lateness.single
                                            << " s late, adding up to " << lateness.summed << " s in a sweep";

    ASSERT_EQ(recording.channels, 1);
    ASSERT_EQ(recording.bits, 16);
    ASSERT_GE(recording.rate, 44100);
    const auto spans = sound_testing::soundSpans(recording.samples, static_cast<std::size_t>(recording.rate / 50));
    ASSERT_EQ(spans.size(), sweeps.size()) << "each sweep sounds as one piece, and the pacing tones not at all";
    const auto tail = static_cast<std::size_t>(platform::samplesFor(platform::FADE_SECONDS, recording.rate));
    for (std::size_t s = 0; s < sweeps.size(); ++s) {
        SCOPED_TRACE(sweeps[s].name);
        const double seconds = static_cast<double>(spans[s].end - tail - spans[s].begin) / recording.rate;
        EXPECT_NEAR(seconds, sound_testing::sweepSeconds(sweeps[s]), 0.01 * sound_testing::sweepSeconds(sweeps[s]));
        sound_testing::expectMeasuredAsTable(
            sweeps[s], sound_testing::measureSweep(recording.samples, spans[s], tail,
                                                   0.3 * platform::SQUARE_WAVE_LEVEL, recording.rate));
        // Joined without a gap or a restart anywhere: the very samples of the synthesis.
        const auto expected = sound_testing::renderSweep(sweeps[s].tones, recording.rate).samples;
        ASSERT_LE(spans[s].begin + expected.size(), recording.samples.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), recording.samples.begin() + spans[s].begin));
    }
}

// What the process writes to stderr while `action` runs.
template <typename Action>
std::string stderrDuring(const fs::path& file, Action action) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int capture = open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    dup2(capture, STDERR_FILENO);
    close(capture);
    action();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(file);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(AlsaDeviceTest, WithoutADeviceTheTonesAreSilentAndAlsaSaysNothing) {
    const std::string configurations[] = {
        "pcm.!default { type hw card 63 }\n",          // a sound card that is not there
        "",                                            // no default device at all
    };
    for (const std::string& configuration : configurations) {
        SCOPED_TRACE(configuration);
        useAlsaConfiguration(configuration);
        snd_lib_error_set_handler(nullptr);  // ALSA's own handler, which prints
        std::unique_ptr<platform::TonePlayer> device;
        std::unique_ptr<platform::TonePlayer> player;
        const std::string said = stderrDuring(directory_ / "stderr.txt", [&] {
            device = platform::openAlsaTonePlayer();
            player = platform::openTonePlayer();
            player->play(1000, 0.01);
        });
        EXPECT_EQ(device, nullptr);
        EXPECT_NE(player, nullptr);
        EXPECT_EQ(said, "");
    }
}

}  // namespace
