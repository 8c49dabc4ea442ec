// The near-minimal encoder of the output benchmarks must make a terminal show the
// model's cells exactly, or its byte counts mean nothing: its output is read back
// through libvterm, screen after screen, with the terminal's autowrap off as the
// program sets it.
#include <gtest/gtest.h>

#include <vterm.h>

#include <random>
#include <string>

#include "../../bench/near_minimal_encoder.h"
#include "platform/code_page.h"
#include "platform/screen_model.h"
#include "platform/terminal/colour_map.h"

namespace {

using platform::ScreenModel;

int onProperty(VTermProp property, VTermValue* value, void* user) {
    if (property == VTERM_PROP_CURSORVISIBLE) *static_cast<bool*>(user) = value->boolean != 0;
    return 1;
}

// A terminal of 25 x 80 with 256 colours that erases in the current background.
class Terminal {
public:
    Terminal() {
        vterm_ = vterm_new(platform::SCREEN_ROWS, platform::SCREEN_COLUMNS);
        vterm_set_utf8(vterm_, 1);
        screen_ = vterm_obtain_screen(vterm_);
        static const VTermScreenCallbacks callbacks = {
            nullptr, nullptr, nullptr, onProperty, nullptr, nullptr, nullptr, nullptr,
        };
        vterm_screen_set_callbacks(screen_, &callbacks, &cursorVisible_);
        vterm_screen_reset(screen_, 1);
        feed("\x1b[?7l");
    }
    ~Terminal() { vterm_free(vterm_); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

    // Every cell's glyph, colours and blink, and the cursor, as the model has them.
    void expectShows(const ScreenModel& model, const std::string& when) const {
        int wrong = 0;
        for (int row = 1; row <= platform::SCREEN_ROWS; ++row) {
            for (int column = 1; column <= platform::SCREEN_COLUMNS; ++column) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
                const platform::Cell& want = model.cell(row, column);
                const platform::CellStyle style = platform::styleOf(want.attr, platform::ColourDepth::PALETTE_256);
                const char32_t glyph = platform::glyphOf(want.ch);
                const char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
                const bool right = shown == glyph && VTERM_COLOR_IS_INDEXED(&cell.fg) &&
                                   cell.fg.indexed.idx == style.foreground && VTERM_COLOR_IS_INDEXED(&cell.bg) &&
                                   cell.bg.indexed.idx == style.background &&
                                   (cell.attrs.blink != 0) == want.blinking();
                if (!right && ++wrong <= 5)
                    ADD_FAILURE() << when << ": cell " << row << "," << column << " shows U+" << std::hex
                                  << static_cast<unsigned>(shown) << " for code " << std::dec << int{want.ch}
                                  << " in attribute " << int{want.attr};
            }
        }
        EXPECT_EQ(cursorVisible_, model.cursor().visible) << when;
        if (model.cursor().visible) {
            VTermPos position{};
            vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
            EXPECT_EQ(position.row + 1, model.cursor().row) << when;
            EXPECT_EQ(position.col + 1, model.cursor().column) << when;
        }
    }

private:
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool cursorVisible_ = true;
};

// Rows of stretches of one attribute, each blanks or random codes 0-255 (the
// control codes' pictures included), some blinking, and a cursor somewhere.
ScreenModel randomScreen(std::mt19937& random, int stretchLength) {
    std::uniform_int_distribution<int> length(1, stretchLength);
    std::uniform_int_distribution<int> code(0, 255);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> foreground(0, 15);
    std::uniform_int_distribution<int> background(0, 7);
    ScreenModel model;
    model.setColours(foreground(random), background(random));
    model.clear();
    for (int row = 1; row <= platform::SCREEN_ROWS; ++row) {
        int column = 1;
        while (column <= platform::SCREEN_COLUMNS) {
            const int stretch = std::min(length(random), platform::SCREEN_COLUMNS + 1 - column);
            model.setColours(foreground(random) + (percent(random) < 10 ? 16 : 0), background(random));
            std::string text;
            const bool blanks = percent(random) < 50;
            for (int i = 0; i < stretch; ++i) text += blanks ? ' ' : static_cast<char>(code(random));
            model.locate(row, column);
            // The last cell of row 25 is written without the line end that would scroll.
            model.write(text);
            column += stretch;
        }
    }
    std::uniform_int_distribution<int> rowOf(1, platform::SCREEN_ROWS);
    std::uniform_int_distribution<int> columnOf(1, platform::SCREEN_COLUMNS);
    model.locate(rowOf(random), columnOf(random));
    model.setCursorVisible(percent(random) < 70);
    return model;
}

// A few stretches of the screen rewritten: the small changes between two screens.
ScreenModel edited(ScreenModel model, std::mt19937& random) {
    std::uniform_int_distribution<int> rowOf(1, platform::SCREEN_ROWS);
    std::uniform_int_distribution<int> columnOf(1, platform::SCREEN_COLUMNS - 20);
    std::uniform_int_distribution<int> length(1, 20);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> colour(0, 7);
    for (int edit = 0; edit < 6; ++edit) {
        model.locate(rowOf(random), columnOf(random));
        if (edit % 2 == 0) model.setColours(colour(random) + 8, colour(random));
        std::string text;
        for (int i = length(random); i > 0; --i) text += edit == 3 ? ' ' : static_cast<char>(letter(random));
        model.write(text);
    }
    model.locate(rowOf(random), columnOf(random));
    model.setCursorVisible(true);
    return model;
}

TEST(NearMinimalEncoder, TerminalShowsEveryScreenOfASequence) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        Terminal terminal;
        bench::NearMinimalEncoder encoder(true);
        ScreenModel screen = randomScreen(random, seed % 2 == 0 ? 6 : 30);
        for (int step = 0; step < 12; ++step) {
            terminal.feed(encoder.encode(screen));
            terminal.expectShows(screen, "seed " + std::to_string(seed) + " step " + std::to_string(step));
            if (HasFailure()) return;
            screen = step % 4 == 3 ? randomScreen(random, 1 + step * 3) : edited(screen, random);
        }
    }
}

TEST(NearMinimalEncoder, SendsNothingWhenTheTerminalShowsTheModel) {
    std::mt19937 random(7);
    const ScreenModel screen = randomScreen(random, 10);
    bench::NearMinimalEncoder encoder(true);
    encoder.encode(screen);
    EXPECT_EQ(encoder.encode(screen), "");
}

TEST(NearMinimalEncoder, ErasesBlankRunsAndMovesOnlyWhereNeeded) {
    ScreenModel screen;
    screen.setColours(7, 1);
    screen.clear();
    bench::NearMinimalEncoder encoder(true);
    encoder.encode(screen);
    // Forty blanks in a new background: an address, the one colour that changes and
    // one erase.
    screen.setColours(7, 4);
    screen.locate(5, 1);
    screen.write(std::string(40, ' '));
    const int red = platform::styleOf(0x47, platform::ColourDepth::PALETTE_256).background;
    EXPECT_EQ(encoder.encode(screen), "\x1b[5H\x1b[48;5;" + std::to_string(red) + "m\x1b[40X");
    // Two cells beyond the cursor in the same attribute: the blanks before them are
    // written over again, which is shorter than any cursor move.
    screen.locate(5, 3);
    screen.write("ab");
    EXPECT_EQ(encoder.encode(screen), "  ab");
}

}  // namespace
