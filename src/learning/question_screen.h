// One question of a test run: the question screen, the two tries with their
// judging and hints, the level change and the record written back.
#pragma once

#include <string>
#include <string_view>

#include "learning/test_run.h"

namespace learning {

// What the current question shows and expects, and in which colours.
struct QuestionSides {
    std::string questionText;   // 30 characters: the vocable to translate
    std::string questionAffix;  // 30 characters: its affix
    std::string answerText;     // 30 characters: the expected translation
    std::string answerAffix;    // 30 characters: the affix of the translation
    int questionForeground = 0;
    int questionBackground = 0;
    int answerForeground = 0;
    int answerBackground = 0;
};

// The sides of data::record for one language's question (LANGUAGE_1 or LANGUAGE_2).
QuestionSides questionSidesFor(TestDirection direction);
// How a typed answer is judged.
enum class Verdict { EMPTY, RIGHT, WRONG };

// Judges a typed answer: blanks around it removed, its first 30 characters compared
// exactly with the expected text and with the expected affix.
Verdict judgeAnswer(std::string_view typed, const QuestionSides& sides);
// The letter hint for a text: its first letters, the rest dots.
std::string hintText(std::string_view text, int maxHintLetters);
// Asks one question; true when the user wants another.
bool askNextVocable(TestRun& run);

}  // namespace learning
