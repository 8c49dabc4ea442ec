// What the painter sends, read back through libvterm as a terminal shows it: after
// every paint each cell of the screen shows the model's glyph, colours and blink,
// the cursor stands where the model has it, and a larger terminal shows the screen
// centred with black around it. The program's own screens, random edits and large
// random changes are painted on the descriptions of real terminals, of several
// sizes, with and without erasing in colour.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/terminal/screen_painter.h"
#include "platform/terminal/terminal_profile.h"
#include "support/program_screens.h"

namespace {

using platform::ScreenModel;

// The sixteen text colours in BIOS order, and ANSI index to BIOS colour number.
constexpr std::array<unsigned, 16> TEXT_COLOURS = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// The two orders differ by swapping the red and blue bits, so ANSI 6 (110) is BIOS 3 (011).
constexpr std::array<int, 8> ANSI_TO_BIOS = {0, 4, 2, 6, 1, 5, 3, 7};

// The smallest squared distance in RGB wins, and on a tie the lower number. Palette entry 130,
// (175, 95, 0), is 25 + 100 = 125 away from brown and so reads back as 6.
int nearestTextColour(unsigned red, unsigned green, unsigned blue) {
    int best = 0;
    // Negative means that no colour has been measured yet, so the first one is taken whatever its
    // distance.
    long bestDistance = -1;
    for (int colour = 0; colour < 16; ++colour) {
        const unsigned rgb = TEXT_COLOURS[static_cast<std::size_t>(colour)];
        // Converted to signed before subtracting; unsigned values would wrap round when the
        // terminal's share is the smaller one.
        const long dr = static_cast<long>(red) - static_cast<long>(rgb >> 16);
        const long dg = static_cast<long>(green) - static_cast<long>((rgb >> 8) & 0xFF);
        const long db = static_cast<long>(blue) - static_cast<long>(rgb & 0xFF);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = colour;
            bestDistance = distance;
        }
    }
    return best;
}

// What a cell of the terminal shows, as DOS colour numbers.
struct Shown {
    char32_t glyph;
    // A DOS colour from 0 to 15, or -1 where the terminal shows its own default colour.
    int foreground;
    int background;
    bool blink;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages, with the glyph as a
// hexadecimal code point.
void PrintTo(const Shown& shown, std::ostream* out) {
    *out << "U+" << std::hex << static_cast<unsigned>(shown.glyph) << std::dec << " fg " << shown.foreground << " bg "
         << shown.background << (shown.blink ? " blink" : "");
}

// A terminal of libvterm fed with the painter's bytes.
class ReadBack {
public:
    // UTF-8 has to be switched on before the first bytes are fed, or glyphs beyond ASCII would be
    // read back as separate bytes. The screen layer is obtained from the terminal and then reset
    // to a blank state.
    ReadBack(int rows, int columns) : rows_(rows), columns_(columns), vterm_(vterm_new(rows, columns)) {
        vterm_set_utf8(vterm_, 1);
        screen_ = vterm_obtain_screen(vterm_);
        vterm_screen_reset(screen_, 1);
    }
    // The screen belongs to the terminal and is freed with it, so it needs no call of its own.
    ~ReadBack() { vterm_free(vterm_); }
    // The object owns the terminal, and a copy would free it a second time.
    ReadBack(const ReadBack&) = delete;
    ReadBack& operator=(const ReadBack&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

    // Rows and columns count from 1 as in the model, while libvterm counts from 0. An erased cell
    // has no character and is read as a blank, because on the screen the two look the same.
    Shown cell(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
        const char32_t glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
        // Bold brightens the foreground alone, so the background is looked up without it.
        return {glyph, colourOf(cell.fg, cell.attrs.bold), colourOf(cell.bg, false), cell.attrs.blink != 0};
    }

    // Moved to counting from 1, so that it can be compared with the model's cursor plus the
    // margins.
    std::pair<int, int> cursor() const {
        VTermPos position{};
        vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
        return {position.row + 1, position.col + 1};
    }

private:
    int colourOf(VTermColor colour, bool bold) const {
        // A default colour is whatever the user's terminal has set. Reading it as -1 makes it
        // differ from every DOS colour, so a cell the painter left uncoloured fails the
        // comparison.
        if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
        if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
            const int index = colour.indexed.idx;
            // Brightness comes either from the index or from bold: index 14 and bold index 6 both
            // give 3 + 8 = 11.
            return ANSI_TO_BIOS[static_cast<std::size_t>(index & 7)] + ((index >= 8 || bold) ? 8 : 0);
        }
        // Palette entries from 16 up and direct colours are turned into RGB first. The colour was
        // passed by value, so the conversion changes just this copy.
        vterm_screen_convert_color_to_rgb(screen_, &colour);
        return nearestTextColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
    }

    int rows_;
    int columns_;
    VTerm* vterm_;
    VTermScreen* screen_ = nullptr;
};

// One test parameter: the values for TERM and COLORTERM and the size of the screen.
struct Terminal {
    const char* term;
    const char* colorterm;  // nullptr: not set
    int rows;
    int columns;
};

void PrintTo(const Terminal& t, std::ostream* out) {
    *out << t.term << (t.colorterm ? " truecolor " : " ") << t.columns << "x" << t.rows;
}

// The profile is loaded with TERM and COLORTERM set for the moment to the wanted terminal. This
// changes the environment of the whole process, so no other thread may be using it meanwhile.
platform::TerminalProfile profileOf(const Terminal& terminal) {
    const std::string savedTerm = std::getenv("TERM") ? std::getenv("TERM") : "";
    const char* savedColorterm = std::getenv("COLORTERM");
    // The text is copied before setenv, which may invalidate the pointer from getenv. Later the
    // pointer just tells whether the variable was set.
    const std::string colorterm = savedColorterm ? savedColorterm : "";
    ::setenv("TERM", terminal.term, 1);
    if (terminal.colorterm) ::setenv("COLORTERM", terminal.colorterm, 1);
    else ::unsetenv("COLORTERM");
    std::string problem;
    std::optional<platform::TerminalProfile> profile = platform::loadTerminalProfile(STDERR_FILENO, problem);
    ::setenv("TERM", savedTerm.c_str(), 1);
    if (savedColorterm) ::setenv("COLORTERM", colorterm.c_str(), 1);
    else ::unsetenv("COLORTERM");
    // Thrown after the environment has been put back, so a missing description does not affect the
    // tests that follow.
    if (!profile) throw std::runtime_error(problem);
    return std::move(*profile);
}

class PainterReadBack : public testing::TestWithParam<Terminal> {
protected:
    void SetUp() override {
        // The size must be known before the first paint, and the terminal gets the profile's
        // opening sequence before any painted bytes.
        painter.resize(GetParam().rows, GetParam().columns);
        terminal.feed(profile.enter);
    }

    // Paints the model and checks every cell and the cursor on the terminal; the
    // bytes sent.
    std::string paintAndCompare(const ScreenModel& model, const std::string& what) {
        const std::string sent = painter.paint(model);
        terminal.feed(sent);
        const Terminal& size = GetParam();
        // The margins of a centred screen, rounded down: 30 by 100 gives top 2 and left 10, 31 by
        // 93 gives 3 and 6. With 24 rows the top margin is 0 and the model's last row is not
        // shown.
        const int top = size.rows > 25 ? (size.rows - 25) / 2 : 0;
        const int left = (size.columns - 80) / 2;
        const int rows = size.rows < 25 ? size.rows : 25;
        int faults = 0;
        // Stops after five faults, since one wrong colour or move can spoil the whole screen and
        // flood the output.
        for (int row = 1; row <= size.rows && faults < 5; ++row) {
            for (int column = 1; column <= size.columns && faults < 5; ++column) {
                const Shown shown = terminal.cell(row, column);
                const int modelRow = row - top;
                const int modelColumn = column - left;
                if (modelRow < 1 || modelRow > rows || modelColumn < 1 || modelColumn > 80) {
                    // Outside the centred area just the background counts, and it must be an
                    // explicit black: a default colour reads as -1 and fails.
                    if (shown.background != 0) ++faults;
                    EXPECT_EQ(shown.background, 0) << what << ": outside at " << row << "," << column;
                    continue;
                }
                const platform::Cell& cell = model.cell(modelRow, modelColumn);
                // Where the profile says the bottom right cell cannot be written safely, its
                // content is not compared.
                if (!profile.lastCellSafe && row == size.rows && column == size.columns) continue;
                const Shown expected{platform::glyphOf(cell.ch), cell.foreground(), cell.background(), cell.blinking()};
                if (!(shown == expected)) ++faults;
                EXPECT_EQ(shown, expected) << what << ": cell " << modelRow << "," << modelColumn;
            }
        }
        // A hidden cursor may stand anywhere, and one on a row that the terminal is too short for
        // has no place to be checked.
        if (model.cursor().visible && model.cursor().row <= rows) {
            EXPECT_EQ(terminal.cursor(), std::make_pair(model.cursor().row + top, model.cursor().column + left)) << what;
        }
        return sent;
    }

    // The order of these members matters: they are initialised from top to bottom, and the painter
    // is built from the profile.
    platform::TerminalProfile profile = profileOf(GetParam());
    platform::ScreenPainter painter{profile};
    ReadBack terminal{GetParam().rows, GetParam().columns};
};

TEST_P(PainterReadBack, TheProgramsScreensShowExactlyAsTheModelHasThem) {
    // Static, so the screens are captured once and shared by the runs on the different terminals.
    static const testing_support::ProgramScreens screens = testing_support::captureProgramScreens();
    // The screens are painted one after another on the same terminal, so from the second on the
    // painter works from what it sent before.
    paintAndCompare(screens.mainMenu, "main menu");
    paintAndCompare(screens.entryForm, "entry form over the main menu");
    paintAndCompare(screens.question, "question over the entry form");
    int step = 0;
    for (const ScreenModel& shown : screens.towardsNextQuestion)
        paintAndCompare(shown, "towards the next question, step " + std::to_string(++step));
    // Makes the painter forget what it believes is on the terminal; the full repaint must then
    // cover the leftovers of the last step.
    painter.invalidate();
    paintAndCompare(screens.mainMenu, "main menu painted afresh");
}

TEST_P(PainterReadBack, RandomEditsShowExactlyAsTheModelHasThem) {
    // Runs of blanks and of text in random colours, many of them alike, so that
    // erases, look changes and short moves all come into play.
    std::mt19937 random(20240607);
    // Both bounds are included. The fixed seed makes a failing round repeatable with the same
    // standard library.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    ScreenModel model;
    for (int round = 1; round <= 40; ++round) {
        for (int edit = pick(1, 12); edit > 0; --edit) {
            // About three edits in four keep foreground 15 and two in three keep background 1,
            // which gives the long stretches of one look that erasing needs.
            model.setColours(pick(0, 3) == 0 ? pick(0, 31) : 15, pick(0, 2) == 0 ? pick(0, 7) : 1);
            if (pick(0, 9) == 0) model.clear();
            model.locate(pick(1, 25), pick(1, 80));
            const int length = pick(1, 90);
            std::string text;
            for (int i = 0; i < length; ++i)
                text += pick(0, 2) == 0 ? static_cast<char>(pick(0, 255)) : ' ';
            // On the last row the text is cut to end at column 80: from column 70 a text of 20
            // keeps 80 - 70 + 1 = 11 characters. On other rows it may run on into the next.
            if (model.cursor().row == 25 && model.cursor().column + length > 80) text.resize(80 - model.cursor().column + 1);
            model.write(text);
        }
        model.locate(pick(1, 25), pick(1, 80));
        model.setCursorVisible(pick(0, 1) == 1);
        paintAndCompare(model, "round " + std::to_string(round));
        // The rounds build on one another, so after a failure the later ones would just repeat it.
        if (HasFailure()) return;
    }
}

TEST_P(PainterReadBack, LargeChangesShowExactlyAsTheModelHasThem) {
    // Screens cleared in a new colour with a little text, or with most rows written
    // over: some are shorter sent as a clear and everything, some as the changes.
    std::mt19937 random(20261224);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The sequence to look for in the painter's output: the clear that fills with the current
    // colour if the terminal has one, otherwise the plain clear.
    const std::string& clear = profile.clearInLook.empty() ? profile.clearScreen : profile.clearInLook;
    ScreenModel model;
    // Painted ahead of the loop so that the first paint of an unknown screen is not counted among
    // the rounds.
    paintAndCompare(model, "first");
    int cleared = 0;
    int changed = 0;
    for (int round = 1; round <= 30; ++round) {
        const bool newColour = pick(0, 1) == 0;
        if (newColour) {
            model.setColours(pick(0, 15), pick(0, 7));
            model.clear();
        }
        // A cleared screen gets one to six pieces of text, an uncleared one 8 to 25 full rows.
        // Rows are drawn at random and may be hit twice, so fewer than that many can change.
        for (int edit = newColour ? pick(1, 6) : pick(8, 25); edit > 0; --edit) {
            if (pick(0, 2) == 0) model.setColours(pick(0, 31), pick(0, 7));
            model.locate(pick(1, 25), 1);
            std::string text;
            for (int i = 0; i < 80; ++i) text += pick(0, 3) == 0 ? ' ' : static_cast<char>(pick(0, 255));
            model.write(text.substr(0, static_cast<std::size_t>(newColour ? pick(1, 80) : 80)));
        }
        model.locate(pick(1, 25), pick(1, 80));
        model.setCursorVisible(pick(0, 1) == 1);
        const std::string sent = paintAndCompare(model, "round " + std::to_string(round));
        if (HasFailure()) return;
        // Counts the round by whether the clear sequence occurs anywhere in the bytes sent.
        ++(sent.find(clear) == std::string::npos ? changed : cleared);
        // Painting the same model again must send nothing, not even a cursor move, which shows
        // that the painter's record matches what it sent.
        EXPECT_EQ(painter.paint(model), "") << "round " << round;
    }
    // A clear in colour wins in some rounds and loses in others; one without colour
    // hardly ever wins.
    if (!profile.clearInLook.empty()) {
        // Both ways must have come up in the 30 rounds, or one of them would have gone untested
        // here.
        EXPECT_GT(cleared, 0);
        EXPECT_GT(changed, 0);
    }
}

// The sizes cover an exact fit, one row too few, and larger screens with even and uneven margins:
// 93 columns leave 6 on the left and 7 on the right.
INSTANTIATE_TEST_SUITE_P(Terminals, PainterReadBack,
                         testing::Values(Terminal{"xterm-256color", nullptr, 25, 80},
                                         Terminal{"xterm-256color", "truecolor", 25, 80},
                                         Terminal{"xterm", nullptr, 25, 80},
                                         Terminal{"tmux-256color", nullptr, 25, 80},
                                         Terminal{"xterm-256color", nullptr, 24, 80},
                                         Terminal{"xterm-256color", nullptr, 30, 100},
                                         Terminal{"tmux-256color", nullptr, 31, 93}));

}  // namespace
