// What the speaker's sound costs: rendering a square wave per sample at the sweeps'
// frequencies (the lowest tones carry the most harmonics), and the caller's side of a
// tone request on a real ALSA player.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/sound/alsa_tone_player.h"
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

}  // namespace
