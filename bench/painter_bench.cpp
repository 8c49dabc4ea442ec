// The terminal painter and the key decoder on their own: the bytes and time of a
// full screen from blank and of one question screen after another, and the time to
// decode typed keys and escape sequences. Screens are filled with random letters
// drawn afresh for every run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "platform/screen_model.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_painter.h"
#include "platform/terminal/terminal_profile.h"

namespace {

const platform::TerminalProfile& xtermProfile() {
    static const platform::TerminalProfile profile = [] {
        ::setenv("TERM", "xterm-256color", 1);
        std::string problem;
        auto loaded = platform::loadTerminalProfile(STDERR_FILENO, problem);
        if (!loaded) std::abort();
        return *loaded;
    }();
    return profile;
}

std::mt19937& generator() {
    static std::mt19937 random(std::random_device{}());
    return random;
}

// A busy screen: a frame, bands of colour and random words on every row.
platform::ScreenModel busyScreen() {
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> colour(0, 15);
    platform::ScreenModel model;
    model.setColours(15, 1);
    model.clear();
    for (int row = 1; row <= 24; ++row) {
        model.locate(row, 1);
        model.setColours(colour(generator()), row % 8);
        std::string text(80, ' ');
        for (int column = 2; column < 79; column += 1 + letter(generator()) % 4) text[column] = static_cast<char>(letter(generator()));
        text[0] = text[79] = static_cast<char>(186);
        model.write(text.substr(0, row == 24 ? 79 : 80));
    }
    return model;
}

void BM_PaintFullScreenFromBlank(benchmark::State& state) {
    const platform::ScreenModel screen = busyScreen();
    platform::ScreenModel blank;
    platform::ScreenPainter painter(xtermProfile());
    std::size_t bytes = 0;
    for (auto _ : state) {
        painter.invalidate();
        benchmark::DoNotOptimize(painter.paint(blank));
        const std::string out = painter.paint(screen);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PaintFullScreenFromBlank)->Unit(benchmark::kMicrosecond);

// Two different busy screens in turn: most cells change every time.
void BM_PaintScreenAfterScreen(benchmark::State& state) {
    const platform::ScreenModel screens[2] = {busyScreen(), busyScreen()};
    platform::ScreenPainter painter(xtermProfile());
    std::size_t bytes = 0;
    int turn = 0;
    for (auto _ : state) {
        const std::string out = painter.paint(screens[turn]);
        bytes = out.size();
        turn ^= 1;
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PaintScreenAfterScreen)->Unit(benchmark::kMicrosecond);

// A burst of typing: letters, cursor keys, function keys and UTF-8 characters.
void BM_DecodeTypedKeys(benchmark::State& state) {
    const char* const pieces[] = {"a", "Z", "\r", "\x1b[A", "\x1b[B", "\x1bOP", "\x1b[15~", "\xc3\xa4", "\x1b[1;5C", " "};
    std::uniform_int_distribution<int> pick(0, 9);
    std::string typed;
    for (int i = 0; i < 1000; ++i) typed += pieces[pick(generator())];
    platform::KeyDecoder decoder(xtermProfile().keys);
    long keys = 0;
    for (auto _ : state) {
        decoder.feed(typed);
        while (auto key = decoder.next(true)) {
            benchmark::DoNotOptimize(key);
            ++keys;
        }
    }
    state.SetItemsProcessed(keys);
}
BENCHMARK(BM_DecodeTypedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
