// Judging typed answers against the expected text and affix, the sides of a
// question by direction, and the letter hints.
#include <gtest/gtest.h>

#include <string>

#include "data/vocable_record.h"
#include "learning/question_screen.h"
#include "ui/screen_kit.h"

namespace {

using learning::QuestionSides;
using learning::Verdict;

// Fills with blanks to 30 characters, the width the judged sides are compared at. A longer text
// would be cut to its first 30, so "Haus" becomes four letters and 26 blanks.
std::string padded(std::string text) {
    text.resize(30, ' ');
    return text;
}

// Only the answer half is filled in, since the judging cases depend on nothing else. An empty
// affix becomes 30 blanks, not an empty string.
QuestionSides expecting(const std::string& answerText, const std::string& answerAffix) {
    QuestionSides sides;
    sides.answerText = padded(answerText);
    sides.answerAffix = padded(answerAffix);
    return sides;
}

// Blanks around the typed text do not count, but case and inner blanks do, and either the text or
// the affix alone is right. The stored side keeps its leading blank, so " Haus" cannot be matched
// by typing "Haus". Blanks alone must come out EMPTY before any comparison, or they would equal a
// blank affix and pass as RIGHT.
TEST(AnswerJudging, TypedAnswersAgainstTextAndAffix) {
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz1234";
    const struct {
        const char* what;
        std::string text, affix, typed;
        Verdict verdict;
    } cases[] = {
        {"exact", "Haus", "das", "Haus", Verdict::RIGHT},
        {"blanks around", "Haus", "das", "   Haus  ", Verdict::RIGHT},
        {"blank inside", "Haus", "das", "Ha us", Verdict::WRONG},
        {"blanks inside count", "guten Tag", "", "guten  Tag", Verdict::WRONG},
        {"lower case", "Haus", "das", "haus", Verdict::WRONG},
        {"upper case", "Haus", "das", "HAUS", Verdict::WRONG},
        {"the affix", "Haus", "das", "das", Verdict::RIGHT},
        {"the affix with blanks", "Haus", "das", " das ", Verdict::RIGHT},
        {"text and affix together", "Haus", "das", "das Haus", Verdict::WRONG},
        {"only the first 30 count", thirty, "", thirty + "567", Verdict::RIGHT},
        {"thirty cut wrong", thirty, "", thirty.substr(0, 29), Verdict::WRONG},
        {"stored with a leading blank", " Haus", "das", "Haus", Verdict::WRONG},
        {"leading blank, affix still right", " Haus", "das", "das", Verdict::RIGHT},
        {"blanks only", "Haus", "", "     ", Verdict::EMPTY},
        {"nothing", "Haus", "das", "", Verdict::EMPTY},
        {"anything against an empty affix", "Haus", "", "x", Verdict::WRONG},
    };
    for (const auto& c : cases)
        EXPECT_EQ(learning::judgeAnswer(c.typed, expecting(c.text, c.affix)), c.verdict) << c.what;
}

// The hint is as long as the text without its outer blanks. One letter gives only a dot, and two
// to five letters show the first whatever the setting. From six on, the setting counts, but at
// least four dots stay: twelve letters with setting 9 show min(9, 12 - 4) = 8. An inner blank uses
// up a place like a letter, as "der ...." shows.
TEST(AnswerJudging, HintShowsFirstLettersThenDots) {
    const struct {
        std::string text;
        int setting;
        std::string hint;
    } cases[] = {
        {"", 3, ""},
        {"     ", 9, ""},
        {"a", 0, "."},
        {"a", 9, "."},
        {"ab", 0, "a."},
        {"ab", 9, "a."},
        {"abcde", 2, "a...."},
        {"abcde", 9, "a...."},
        {"abcdef", 0, "......"},
        {"abcdef", 2, "ab...."},
        {"abcdef", 3, "ab...."},
        {"abcdef", 9, "ab...."},
        {"abcdefg", 2, "ab....."},
        {"abcdefg", 3, "abc...."},
        {"abcdefg", 9, "abc...."},
        {"abcdefghijkl", 3, "abc........."},
        {"abcdefghijkl", 9, "abcdefgh...."},
        {"  Hund  ", 9, "H..."},
        {" der Hund", 3, "der....."},
        {" der Hund", 4, "der ...."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(learning::hintText(c.text, c.setting), c.hint) << "'" << c.text << "' with " << c.setting;
}

// The sides are built from the shared record, so its four fields must be stored before the first
// call.
TEST(AnswerJudging, SidesFollowTheDirectionAndLanguagesKeepTheirColours) {
    ui::setColourScheme(1);
    data::storeField(data::record.vocable1, "Haus");
    data::storeField(data::record.affix1, "das");
    data::storeField(data::record.vocable2, "house");
    data::storeField(data::record.affix2, "the");
    const QuestionSides first = learning::questionSidesFor(learning::TestDirection::LANGUAGE_1);
    EXPECT_EQ(first.questionText, padded("Haus"));
    EXPECT_EQ(first.questionAffix, padded("das"));
    EXPECT_EQ(first.answerText, padded("house"));
    EXPECT_EQ(first.answerAffix, padded("the"));
    // Colours belong to the language, not to the role: 7 on 3 marks language 1 here as the
    // question and below as the answer.
    EXPECT_EQ(first.questionForeground, 7);
    EXPECT_EQ(first.questionBackground, 3);
    EXPECT_EQ(first.answerForeground, 6);
    EXPECT_EQ(first.answerBackground, 5);
    const QuestionSides second = learning::questionSidesFor(learning::TestDirection::LANGUAGE_2);
    EXPECT_EQ(second.questionText, padded("house"));
    EXPECT_EQ(second.questionAffix, padded("the"));
    EXPECT_EQ(second.answerText, padded("Haus"));
    EXPECT_EQ(second.answerAffix, padded("das"));
    EXPECT_EQ(second.questionForeground, 6);
    EXPECT_EQ(second.questionBackground, 5);
    EXPECT_EQ(second.answerForeground, 7);
    EXPECT_EQ(second.answerBackground, 3);

    ui::setColourScheme(0);
    // Both sides are built anew after the scheme change, because each carries the colours in force
    // when it was made.
    for (const QuestionSides& sides : {learning::questionSidesFor(learning::TestDirection::LANGUAGE_1),
                                       learning::questionSidesFor(learning::TestDirection::LANGUAGE_2)}) {
        EXPECT_EQ(sides.questionForeground, 7);
        EXPECT_EQ(sides.questionBackground, 0);
        EXPECT_EQ(sides.answerForeground, 7);
        EXPECT_EQ(sides.answerBackground, 0);
    }
    // The scheme outlives this test, so it is set back to 1 for those that run later in the same
    // process.
    ui::setColourScheme(1);
}

}  // namespace
