// The search screen: the language, the search text and where it must stand, the
// scan of the whole file, and the hits handed to the browser.
#include "listing/search_vocables.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "data/vocable_record.h"
#include "listing/browse_selection.h"
#include "platform/console.h"
#include "ui/screen_kit.h"

namespace listing {

namespace {

constexpr long SPARE_ENTRIES = 20;

const char* const TITLE = "        SEACH and LIST VOCABLES       ";
const char* const NO_VOCABLES = "               In this file there are no vocables yet !                       ";
const char* const CHOOSE_OTHER_FILE = "            Choose different file or first input vocabulary !                 ";
const char* const LANGUAGE_NOTE = "Input number  ***  [ >0< to QUIT ]";
const char* const LANGUAGE_QUESTION = " Vocable search in LANGUAGE   >1<  or  >2<  .... : ";
const char* const TEXT_QUESTION = " What to look for ..... >";
const char* const TEXT_EXAMPLES = "e.g. <B>  or  <z>  or  <for>  or  <all> , etc.";
const char* const ALL_VOCABLES = "No search characters defined * ALL VOCABLES will be listed * Push any key";
const char* const PLEASE_WAIT = "      >>>>>>>> Please, wait >>>>>>       Computer searching ........         ";
const char* const NO_MATCHES = "No matches found !";
const char* const ANOTHER_SEARCH = " Do another search:   (Yes/No)  ?     ";
const char* const CANCELLED = "          Program cancelled by user ! **** Any key continues program !";

struct PlacedText {
    int row;
    int column;
    const char* text;
};

constexpr PlacedText MODE_QUESTION[] = {
    {14, 10, " Do you want to look for it"},
    {15, 20, "only at the beginng of the vocable .... (B)"},
    {16, 20, "       or also within the vocable  .... (I)"},
    {18, 37, "ENTER <B> or <I> .... : "},
};

void drawSearchScreen() {
    ui::drawFrame(1, 80, 1, 24);
    ui::writeAt(3, 20, TITLE);
    ui::drawDivider(5);
    ui::drawDivider(20);
    platform::setColours(ui::bright + ui::green, ui::black);
}

void showNoVocables() {
    ui::writeAt(16, 2, NO_VOCABLES);
    platform::showCursor(false);
    ui::writeAt(22, 2, CHOOSE_OTHER_FILE);
    ui::warningSound();
    ui::waitAnyKey();
}

// The language 0, 1 or 2; other digits are refused and asked again over the
// screen as it stands.
int chooseLanguage() {
    for (;;) {
        ui::writeAt(22, 23, LANGUAGE_NOTE);
        ui::writeAt(10, 10, LANGUAGE_QUESTION);
        ui::showAnswerCursor(10, 61);
        const std::string key = ui::readKey();
        platform::writeText(key);
        const int value = key.size() == 1 && key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
        ui::soundUp();
        if (value <= 2) return value;
        ui::warningSound();
        drawSearchScreen();
    }
}

// The typed search text, trimmed and upper-cased, shown back between its brackets.
std::string readSearchText() {
    ui::writeAt(12, 10, TEXT_QUESTION);
    ui::clearInside(22);
    ui::writeAt(22, 19, TEXT_EXAMPLES);
    ui::showAnswerCursor(12, 35);
    platform::setColours(ui::bright + ui::red, ui::black);
    const std::string text = ui::upperCase(data::trimBlanks(platform::readLine()));
    ui::writeAt(12, 35, std::string(35, ' '));
    ui::clearInside(22);
    ui::writeAt(12, 35, text);
    platform::setColours(ui::bright + ui::green, ui::black);
    platform::writeText("<");
    return text;
}

MatchMode chooseMatchMode(const std::string& searchText) {
    for (;;) {
        ui::soundUp();
        if (searchText.empty()) {
            platform::showCursor(false);
            ui::clearInside(22);
            ui::writeAt(22, 4, ALL_VOCABLES);
            ui::waitAnyKey();
            return MatchMode::ALL;
        }
        platform::setColours(ui::bright + ui::white, ui::black);
        for (const PlacedText& line : MODE_QUESTION) ui::writeAt(line.row, line.column, line.text);
        ui::showAnswerCursor(18, 61);
        const std::string key = ui::readKeyUpper();
        platform::writeText(key);
        if (key == "B") return MatchMode::AT_BEGINNING;
        if (key == "I") return MatchMode::WITHIN;
        ui::clearInside(17);
        ui::soundUp();
        ui::soundDown();
    }
}

// The letters the search takes as one in either case: a to z, and the code page's
// accented letters that it has in both cases (ae, oe, ue, e acute, ae ligature, a ring,
// n tilde, c cedilla), each lower-case code with its upper-case one.
constexpr std::pair<unsigned char, unsigned char> ACCENTED_CASES[] = {
    {132, 142}, {148, 153}, {129, 154}, {130, 144}, {145, 146}, {134, 143}, {164, 165}, {135, 128},
};

constexpr std::array<char, 256> makeCaseFolding() {
    std::array<char, 256> folding{};
    for (int code = 0; code < 256; ++code) folding[static_cast<std::size_t>(code)] = static_cast<char>(code);
    for (int code = 'a'; code <= 'z'; ++code) folding[static_cast<std::size_t>(code)] = static_cast<char>(code - 'a' + 'A');
    for (const auto& [lower, upper] : ACCENTED_CASES) folding[lower] = static_cast<char>(upper);
    return folding;
}

constexpr std::array<char, 256> CASE_FOLDING = makeCaseFolding();

// A character as the search compares it: upper case where the code page has both.
char caseFolded(char ch) { return CASE_FOLDING[static_cast<unsigned char>(ch)]; }

// A padded field as the search compares it. A field of plain ASCII, the usual one,
// takes a single pass that the compiler turns into vector code; only a field that
// holds a code above 127 is looked up in the table as well.
void foldField(std::string_view field, std::array<char, data::FIELD_WIDTH>& folded) {
    unsigned char codes = 0;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const char ch = field[i];
        folded[i] = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
        codes |= static_cast<unsigned char>(ch);
    }
    if ((codes & 0x80U) != 0)
        for (char& ch : folded) ch = caseFolded(ch);
}

// True when the text stands in the field at the position. Fields are 30 characters,
// so a plain loop beats the library's search, which calls out for every candidate.
bool standsAt(std::string_view field, std::size_t position, std::string_view text) {
    if (position + text.size() > field.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (field[position + i] != text[i]) return false;
    return true;
}

bool standsWithin(std::string_view field, std::string_view text) {
    if (text.size() > field.size()) return false;
    for (std::size_t position = 0; position + text.size() <= field.size(); ++position)
        if (field[position] == text[0] && standsAt(field, position, text)) return true;
    return false;
}

bool matches(std::string_view field, const std::string& searchText, MatchMode mode) {
    switch (mode) {
        // A text longer than the field never matches at its beginning.
        case MatchMode::AT_BEGINNING: return standsAt(field, 0, searchText);
        case MatchMode::WITHIN: return searchText.empty() || standsWithin(field, searchText);
        case MatchMode::ALL: break;
    }
    return true;
}

void showNoMatches() {
    platform::setColours(ui::bright + ui::red, ui::black);
    platform::showCursor(false);
    ui::clearInside(22);
    ui::writeAt(22, 30, NO_MATCHES);
    ui::warningSound();
}

bool wantsAnotherSearch() {
    platform::setColours(ui::blue, ui::white);
    ui::writeAt(24, 22, ANOTHER_SEARCH);
    ui::showAnswerCursor(24, 57);
    return ui::readKeyUpper() == "Y";
}

// How one search ended.
enum class SearchEnd { ANOTHER, DONE, CANCELLED };

// One search from its empty screen.
SearchEnd searchOnce() {
    SelectionList hits = makeSelectionList(data::recordCount() + SPARE_ENTRIES);
    platform::setColours(ui::bright + ui::brown, ui::black);
    platform::clearScreen();
    drawSearchScreen();
    if (data::recordCount() < 1) {
        showNoVocables();
        return SearchEnd::DONE;
    }
    const int language = chooseLanguage();
    if (language == 0) return SearchEnd::CANCELLED;
    const std::string searchText = readSearchText();
    const MatchMode mode = chooseMatchMode(searchText);
    platform::showCursor(false);
    ui::writeAt(22, 2, PLEASE_WAIT);
    platform::flushScreen();  // on the terminal before the scan, however slow the disk
    collectHits(language, searchText, mode, hits);
    if (hits.n == 0) showNoMatches();
    ui::soundUp();
    if (hits.n > 0) browseSelection(hits);
    return wantsAnotherSearch() ? SearchEnd::ANOTHER : SearchEnd::DONE;
}

}  // namespace

void collectHits(int language, const std::string& searchText, MatchMode mode, SelectionList& hits) {
    const long count = data::recordCount();
    std::string wanted = searchText;
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), caseFolded);
    std::array<char, data::FIELD_WIDTH> folded{};  // the padded field, both cases alike
    for (long k = 1; k <= count; ++k) {
        data::readRecord(k);
        const auto& field = language == 1 ? data::record.vocable1 : data::record.vocable2;
        foldField(std::string_view(field.data(), field.size()), folded);
        if (matches(std::string_view(folded.data(), folded.size()), wanted, mode)) appendEntry(hits, k);
    }
}

void searchVocables() {
    SearchEnd end = SearchEnd::ANOTHER;
    while (end == SearchEnd::ANOTHER) end = searchOnce();
    if (end != SearchEnd::CANCELLED) return;
    platform::showCursor(false);
    ui::writeAt(22, 2, CANCELLED);
    ui::waitAnyKey();
}

}  // namespace listing
