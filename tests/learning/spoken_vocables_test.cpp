// What the program asks to be spoken, on the scripted host: the asked vocable when
// its question appears (with the affix only where the screen shows it), the right
// answer once the solution is on the screen, the two sides of a record in Show and
// modify, in UTF-8 and without the blanks around the fields; nothing with the sound
// switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learning/learning_script.h"
#include "support/program_run.h"
#include "ui/screen_kit.h"

namespace {

using learning_tests::ANIMALS;
using learning_tests::SetUpKeys;
using learning_tests::startRun;
using learning_tests::typeLine;
using testing_support::ProgramRun;

// Random numbers of a question on "Hund" / "dog", vocable 2 of 1 to 3.
const std::vector<double> ASK_HUND = {0.0, 0.5};

// The words of every request, as "language:text" joined by " | ", one entry a request.
std::vector<std::string> spokenRequests(const ProgramRun& program) {
    std::vector<std::string> requests;
    for (const testing_support::SpeechRecord& record : program.host.speech()) {
        std::string words;
        for (const platform::SpokenWords& part : record.words) {
            if (!words.empty()) words += " | ";
            words += std::to_string(part.language) + ":" + part.text;
        }
        requests.push_back(words);
    }
    return requests;
}

TEST(SpokenText, TheVocableAndItsAffixAsShownWithoutTheirBlanks) {
    const struct {
        const char* vocable;
        const char* affix;
        const char* spoken;
    } cases[] = {
        {"Haus                          ", "das                           ", "Haus das"},
        {"  to go  ", "", "to go"},
        {"Hund", "                              ", "Hund"},
        {"", "  der ", "der"},
        {"   ", "  ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::spokenText(c.vocable, c.affix), c.spoken) << c.vocable;
}

struct QuestionCase {
    const char* name;
    SetUpKeys keys;
    std::vector<std::string> answers;
    std::vector<std::string> spokenBeforeAnswering;  // when the first answer is awaited
    std::vector<std::string> spokenAtTheEnd;         // at the continue question
};

TEST(SpokenVocables, TheQuestionWhenItAppearsAndTheRightAnswerWhenTheSolutionIsShown) {
    SetUpKeys language1;
    SetUpKeys withAffix;
    withAffix.showAffix = "Y";
    SetUpKeys language2;
    language2.direction = "2";
    const QuestionCase cases[] = {
        {"right at once", language1, {"dog"}, {"1:Hund"}, {"1:Hund", "2:dog the"}},
        {"affix shown, wrong twice", withAffix, {"cat", "hound"}, {"1:Hund der"}, {"1:Hund der", "2:dog the"}},
        {"language 2, right after a hint", language2, {"Katze", "Hund"}, {"2:dog"}, {"2:dog", "1:Hund der"}},
        {"empty answer", language1, {""}, {"1:Hund"}, {"1:Hund", "2:dog the"}},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun program;
        startRun(program, ANIMALS, c.keys, ASK_HUND);
        std::vector<std::string> beforeAnswering;
        program.host.doAt([&] { beforeAnswering = spokenRequests(program); }, 1.0);
        for (const std::string& answer : c.answers) typeLine(program, answer);
        program.run();
        EXPECT_EQ(program.text(23, 10, 19), "            Continu");
        EXPECT_EQ(beforeAnswering, c.spokenBeforeAnswering);
        EXPECT_EQ(spokenRequests(program), c.spokenAtTheEnd);
    }
}

TEST(SpokenVocables, CodePageTextsAreSpokenAsUtf8) {
    ProgramRun program;
    SetUpKeys keys;
    keys.last = "1";
    // "Bär" / "ours" with the affix "l'" in code page 437 (ä is 132).
    startRun(program, {{1, "B\x84r", "", "ours", "l'"}}, keys, ASK_HUND);
    typeLine(program, "ours");
    program.run();
    EXPECT_EQ(spokenRequests(program), (std::vector<std::string>{"1:B\xc3\xa4r", "2:ours l'"}));
}

TEST(SpokenVocables, ShowAndModifySpeaksBothSidesOfTheShownRecord) {
    ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", learning_tests::fileOf(ANIMALS));
    program.skipIntro();
    program.host.type("2");
    typeLine(program, "3");
    program.run();
    EXPECT_EQ(spokenRequests(program), (std::vector<std::string>{"1:Katze die | 2:cat a"}));
}

TEST(SpokenVocables, NothingIsSpokenWithTheSoundSwitchedOff) {
    ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", learning_tests::fileOf(ANIMALS));
    program.skipIntro();
    testing_support::VirtualHost& host = program.host;
    for (const char* key : {"6", "6", " ", "8"}) host.typeKey(key);  // utilities, sound off, back
    host.type("2");  // Show and modify vocable 1, then back to the main menu
    typeLine(program, "1");
    for (const char* key : {"N", "Q"}) host.typeKey(key);
    host.doAt([&host] { host.scriptRandom(ASK_HUND); }, 0.5);
    host.type("3");
    learning_tests::typeSetUp(program, SetUpKeys{});
    typeLine(program, "dog");
    program.run();
    EXPECT_EQ(program.text(23, 10, 19), "            Continu");
    EXPECT_TRUE(host.speech().empty());
}

}  // namespace
