// Typing that is not plain keys: text pasted into the entry form goes in as
// characters and never answers a question, and a character the code page lacks is
// heard and not entered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/scripted_keys.h"
#include "support/program_run.h"
#include "ui/screen_kit.h"

namespace {

using editing_tests::padded;
using editing_tests::typeVocable;
using testing_support::ENTER;
using testing_support::ProgramRun;
using testing_support::recordBytes;

// Compared with the 78 cells from column 2 of row 21, so its blanks count as much as its words.
const std::string CORRECT_QUESTION =
    "                    Input correct  (Yes/No)  ?                                ";

// Eight tones in hertz, each 80 below the one before; the comparison is exact, in number as well
// as order.
const std::vector<double> SOUND_DOWN = {1200, 1120, 1040, 960, 880, 800, 720, 640};

// Only queues keys, which are played when run() is called. The "n" declines the duplicate warning,
// so the next key lands in the first field.
void openInput(ProgramRun& program) {
    program.skipIntro();
    program.host.type("1");
    program.host.type("n");
}

// The host keeps tones from the whole run, so the caller passes the count it noted earlier and
// gets back only what sounded after it.
std::vector<double> tonesSince(const ProgramRun& program, std::size_t first) {
    std::vector<double> hertz;
    for (std::size_t i = first; i < program.host.tones().size(); ++i) hertz.push_back(program.host.tones()[i].hertz);
    return hertz;
}

TEST(PastedInput, PasteTypesIntoAFieldButAnswersNoQuestion) {
    ProgramRun program;
    openInput(program);
    program.host.paste("Hund");
    program.host.typeKey(ENTER);
    typeVocable(program, {"der", "dog", "the"});
    program.host.paste("Y");  // at the question: no answer
    std::string question;
    // Starts as a text no file would give, so the later check for "" also proves that the step ran
    // and found the file still without a record.
    std::string stored = "unread";
    program.host.doAt([&] {
        question = program.text(21, 2, 78);
        stored = program.directory.readFile("VOCABLE.DAT");
    });
    program.host.type("Y");
    program.run();
    EXPECT_EQ(question, CORRECT_QUESTION);
    EXPECT_EQ(stored, "");
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), recordBytes(1, "Hund", "der", "dog", "the"));
}

TEST(PastedInput, APasteLongerThanTheFieldIsCutAtItsEnd) {
    ProgramRun program;
    openInput(program);
    // 36 characters for a field of 30: the 26 letters and 0 to 3 fit, 4 to 9 are dropped.
    program.host.paste("abcdefghijklmnopqrstuvwxyz0123456789");
    std::string pastedField;
    program.host.doAt([&] { pastedField = program.text(10, 30, 30); });
    program.host.type("X");  // typed, it takes the last place as ever
    std::string typedField;
    program.host.doAt([&] { typedField = program.text(10, 30, 30); });
    program.run();
    EXPECT_EQ(pastedField, "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(typedField, "abcdefghijklmnopqrstuvwxyz012X");
}

// With sound on a refusal plays tones and rings no bell; with sound off it is the reverse.
struct RefusalCase {
    const char* name;
    int soundOn;
    std::vector<double> tones;
    int bells;
};

class RefusedCharacter : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedCharacter, IsHeardAndNotEntered) {
    const RefusalCase& c = GetParam();
    ProgramRun program;
    openInput(program);
    program.host.type("Ha");
    std::size_t tonesBefore = 0;
    // Sound is switched inside the script, after "Ha" is in the field, and the tone count is taken
    // at the same point, just before the refused character.
    program.host.doAt([&] {
        ui::soundOn = c.soundOn;
        tonesBefore = program.host.tones().size();
    });
    program.host.typeRefused();
    std::vector<double> heard;
    int bells = -1;
    program.host.doAt([&] {
        heard = tonesSince(program, tonesBefore);
        // Unlike the tones this is the total since the start, so a bell rung earlier in the
        // session would fail the test too.
        bells = program.host.bells();
    });
    // An ordinary letter after the refusal shows that the cursor did not move: the field reads
    // "Has" with no gap.
    program.host.type("s");
    std::string field;
    program.host.doAt([&] { field = program.text(10, 30, 30); });
    program.run();
    EXPECT_EQ(heard, c.tones);
    EXPECT_EQ(bells, c.bells);
    EXPECT_EQ(field, padded("Has"));
}

// The lambda takes each test's name from its row, so names must be unique and made of letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Sound, RefusedCharacter,
                         testing::Values(RefusalCase{"SoundOnPlaysSoundDown", 1, SOUND_DOWN, 0},
                                         RefusalCase{"SoundOffRingsTheBell", 0, {}, 1}),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
