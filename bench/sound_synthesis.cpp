// What the speaker's sound costs: rendering a square wave per sample at the sweeps'
// frequencies (the lowest tones carry the most harmonics), the caller's side of a
// tone request on a real ALSA player, and espeak-ng's synthesis of one vocable.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <random>
#include <string>

#include "platform/sound/alsa_tone_player.h"
#include "platform/sound/speech_synthesis.h"
#include "platform/sound/square_wave.h"

namespace {

constexpr int RATE = 48000;

// Ten milliseconds of a tone at a time, as the player's worker renders them.
void renderTone(benchmark::State& state) {
    const double hertz = static_cast<double>(state.range(0));
    std::vector<std::int16_t> block(RATE / 100);
    platform::WaveState wave;
    for (auto _ : state) {
        wave = platform::renderTone(wave, hertz, RATE, block);
        benchmark::DoNotOptimize(block.data());
    }
    // Samples per second; 48k of them are one second of sound.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block.size()));
}
BENCHMARK(renderTone)->Arg(40)->Arg(100)->Arg(600)->Arg(1200)->Arg(5000)->Arg(30000);

// The cost of play() to the program's thread, on ALSA's null device.
void requestTone(benchmark::State& state) {
    char pattern[] = "/tmp/lingotraxer-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::filesystem::path config = std::filesystem::path(pattern) / "asound.conf";
    std::ofstream(config) << "pcm.!default { type null }\n";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    {
        std::unique_ptr<platform::TonePlayer> player = platform::openAlsaTonePlayer();
        if (!player) {
            state.SkipWithError("ALSA cannot open its null device");
        } else {
            double hertz = 600;
            for (auto _ : state) {
                player->play(hertz, 0.005);
                hertz = hertz >= 1200 ? 600 : hertz + 80;
            }
        }
    }
    unsetenv("ALSA_CONFIG_PATH");
    std::filesystem::remove_all(pattern);
}
BENCHMARK(requestTone);

// A random word of 3 to 12 letters, as the benchmarks' data files hold them.
std::string randomWord(std::mt19937& generator) {
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(3, 12);
    std::string word;
    for (int i = length(generator); i > 0; --i) word += static_cast<char>(letter(generator));
    return word;
}

// The CPU of synthesising one vocable (a random word, in turn in the German and the
// English voice, as a question and its answer are), and the seconds of speech made.
void synthesizeVocable(benchmark::State& state) {
    std::string missing;
    std::unique_ptr<platform::SpeechEngine> engine = platform::SpeechEngine::open({"de", "en"}, missing);
    if (!engine) {
        state.SkipWithError("espeak-ng has no German or English voice here");
        return;
    }
    std::mt19937 generator(std::random_device{}());
    const std::function<bool()> never = [] { return false; };
    double spoken = 0;
    int language = 1;
    for (auto _ : state) {
        const auto samples = engine->synthesize(language, randomWord(generator), never);
        spoken += static_cast<double>(samples.size()) / engine->sampleRate();
        language = 3 - language;
    }
    state.counters["speech_seconds_per_vocable"] = spoken / static_cast<double>(state.iterations());
}
BENCHMARK(synthesizeVocable)->Unit(benchmark::kMicrosecond);

}  // namespace
