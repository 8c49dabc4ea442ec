// Main menu item 4: the search screen, the language keys, the search text and the
// B/I question, the hits at the beginning and within (either case of a-z and of
// the accented letters, inner blanks), all vocables for an empty text, no hits, another
// search, an empty file and a file too large for the hit list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/listing_script.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"

namespace {

using listing_tests::fileOf;
using listing_tests::numberedFile;
using listing_tests::shownEntries;
using listing_tests::tonesAt;
using listing_tests::typeLine;
using listing_tests::Vocable;
using testing_support::F1;
using testing_support::ProgramRun;

// These texts are compared character by character, so spelling and blanks must be exactly those on
// the screen. Their lengths also fix the cursor: 51 characters from column 10 put the language
// answer at 61, and 25 put the search text at 35.
const std::string TITLE = "        SEACH and LIST VOCABLES       ";
const std::string LANGUAGE_QUESTION = " Vocable search in LANGUAGE   >1<  or  >2<  .... : ";
const std::string TEXT_QUESTION = " What to look for ..... >";
const std::string CANCELLED = "          Program cancelled by user ! **** Any key continues program !";
const std::string ANOTHER_SEARCH = " Do another search:   (Yes/No)  ?     ";
const std::string MAIN_MENU_PROMPT = " Your choice ( 1 - 7 ) ............. ";

// Language 1 holds the texts the cases look for; language 2 is "word<k>".
const std::vector<std::string> TEXTS = {
    "for", "Fortune", " forward", "before", "FORMAT", "Comfort",
    "to be", "not to be", "to  be", "\x84rger", "\x8Erger", "Haus",
};

// TEXTS[i] becomes record i + 1, the number that the expected hits use. Its counterpart in
// language 2 runs from "word1" to "word12".
std::string fixture() {
    std::vector<Vocable> vocables;
    for (std::size_t i = 0; i < TEXTS.size(); ++i)
        vocables.push_back({1, TEXTS[i], "", "word" + std::to_string(i + 1), ""});
    return fileOf(vocables);
}

void openSearch(ProgramRun& program, const std::string& file) {
    // The file must be in place before the menu key, because choosing item 4 already examines it:
    // an empty or too large file is reported before the language question.
    program.directory.writeFile("VOCABLE.DAT", file);
    program.skipIntro();
    program.host.type("4");
}

bool showsMainMenu(const ProgramRun& program) { return program.text(22, 30, 37) == MAIN_MENU_PROMPT; }

TEST(SearchVocables, ScreenAsksForTheLanguage) {
    ProgramRun program;
    openSearch(program, fixture());
    program.run();
    EXPECT_EQ(program.text(3, 20, 38), TITLE);
    EXPECT_TRUE(program.coloured(3, 20, 38, 14, 0));
    // 201 and 188 are the upper left and lower right corners of the double frame; 204, 205 and 185
    // below make up the dividing lines that join its sides.
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    for (int row : {5, 20}) {
        EXPECT_EQ(program.cell(row, 1).ch, 204);
        EXPECT_EQ(program.cell(row, 40).ch, 205);
        EXPECT_EQ(program.cell(row, 80).ch, 185);
        EXPECT_TRUE(program.coloured(row, 1, 80, 14, 0));
    }
    EXPECT_EQ(program.text(10, 10, 51), LANGUAGE_QUESTION);
    EXPECT_TRUE(program.coloured(10, 10, 51, 10, 0));
    EXPECT_EQ(program.text(22, 23, 34), "Input number  ***  [ >0< to QUIT ]");
    EXPECT_EQ(program.cursor().row, 10);
    EXPECT_EQ(program.cursor().column, 61);
    EXPECT_TRUE(program.cursor().visible);
}

TEST(SearchVocables, LanguageKeys) {
    // Three groups of keys follow: 1 and 2 go on to the search text, other digits are warned about
    // and asked again, and 0 or a key that is no digit cancels.
    for (const std::string key : {"1", "2"}) {
        ProgramRun program;
        openSearch(program, fixture());
        program.host.type(key);
        program.run();
        EXPECT_EQ(program.text(10, 61, 1), key);
        EXPECT_EQ(program.text(12, 10, 25), TEXT_QUESTION) << key;
        EXPECT_EQ(program.text(22, 19, 46), "e.g. <B>  or  <z>  or  <for>  or  <all> , etc.");
        EXPECT_EQ(program.cursor().row, 12);
        EXPECT_EQ(program.cursor().column, 35);
    }
    for (const std::string key : {"3", "9"}) {
        ProgramRun program;
        openSearch(program, fixture());
        program.host.type(key);
        program.run();
        EXPECT_EQ(tonesAt(program, 1060), 1) << key << ": the warning sweep";
        EXPECT_EQ(program.text(10, 10, 51), LANGUAGE_QUESTION) << key;
        EXPECT_EQ(program.text(10, 61, 1), key) << key << ": the screen is drawn over, not cleared";
        // The second question must not have appeared, since the digit was refused.
        EXPECT_EQ(program.text(12, 10, 25), std::string(25, ' '));
    }
    for (const std::string& key : std::vector<std::string>{"0", "a", " ", ".", F1}) {
        ProgramRun program;
        openSearch(program, fixture());
        program.host.typeKey(key);
        std::string message;
        // The message has to be read before the blank, which brings back the main menu.
        program.host.doAt([&] { message = program.text(22, 2, 70); });
        program.host.type(" ");
        program.run();
        // The key is reported by the code of its last byte, because a blank or a function key
        // would be unreadable in the output.
        EXPECT_EQ(message, CANCELLED) << static_cast<int>(key.back());
        EXPECT_TRUE(showsMainMenu(program));
    }
}

TEST(SearchVocables, SearchTextIsShownUpperCasedAndTheModeAsked) {
    ProgramRun program;
    openSearch(program, fixture());
    program.host.type("1");
    typeLine(program, "  for  ");
    program.run();
    // The question ends with ">" at column 34, so the trimmed text stands between the brackets:
    // FOR at 35 to 37 and "<" at 38. The blanks typed around it would push the "<" further right.
    EXPECT_EQ(program.text(12, 35, 4), "FOR<");
    EXPECT_TRUE(program.coloured(12, 35, 3, 12, 0));
    EXPECT_TRUE(program.coloured(12, 38, 1, 10, 0));
    EXPECT_EQ(program.text(14, 10, 27), " Do you want to look for it");
    EXPECT_EQ(program.text(15, 20, 43), "only at the beginng of the vocable .... (B)");
    EXPECT_EQ(program.text(16, 20, 43), "       or also within the vocable  .... (I)");
    EXPECT_EQ(program.text(18, 37, 24), "ENTER <B> or <I> .... : ");
    EXPECT_TRUE(program.coloured(15, 20, 43, 15, 0));
    // The examples shown for the search text must be cleared once the mode is asked for.
    EXPECT_EQ(program.text(22, 2, 78), std::string(78, ' '));
    EXPECT_EQ(program.cursor().row, 18);
    EXPECT_EQ(program.cursor().column, 61);

    ProgramRun refused;
    openSearch(refused, fixture());
    refused.host.type("1");
    typeLine(refused, "for");
    refused.host.type("x");
    refused.run();
    // The refused key is echoed as a capital at the answer position, and the question stays open.
    EXPECT_EQ(refused.text(18, 61, 1), "X");
    EXPECT_EQ(refused.cursor().row, 18) << "asked again";
    EXPECT_EQ(tonesAt(refused, 1200), 1) << "the falling sweep after the rising one";
}

TEST(SearchVocables, HitsInFileOrder) {
    struct Case {
        std::string language, typed, mode;
        std::vector<int> hits;
    };
    // Hits are record numbers counted from 1. Mode B compares from the first character, so the
    // leading blank of " forward" counts and rules it out. "word1" also begins word10, word11 and
    // word12, which gives 1, 10, 11 and 12.
    const std::vector<Case> cases = {
        {"1", "for", "B", {1, 2, 5}},                 // not " forward", not "before"
        {"1", "FoR", "i", {1, 2, 3, 4, 5, 6}},        // also "before" and "Comfort"
        {"1", "to be", "I", {7, 8}},                  // not "to  be"
        {"1", "to be", "b", {7}},
        {"1", "\x84rger", "I", {10, 11}},             // an umlaut in either case
        {"1", "\x8E", "B", {10, 11}},
        {"2", "word1", "B", {1, 10, 11, 12}},
        {"2", "1", "I", {1, 10, 11, 12}},
        {"1", std::string(31, 'f'), "B", {}},
    };
    for (const Case& c : cases) {
        ProgramRun program;
        openSearch(program, fixture());
        program.host.type(c.language);
        typeLine(program, c.typed);
        program.host.type(c.mode);
        program.run();
        // Without a hit the browser never opens, so there are no entries to read and the message
        // is checked instead.
        if (c.hits.empty()) {
            EXPECT_EQ(program.text(22, 30, 18), "No matches found !") << c.typed;
            continue;
        }
        EXPECT_EQ(shownEntries(program), c.hits) << c.typed << " " << c.mode;
        // The width of 32 fits a count of one digit; the largest here is 6. A case with ten or
        // more hits would need a wider field.
        EXPECT_EQ(program.text(1, 24, 32), " LIST of the " + std::to_string(c.hits.size()) + " selected VOCABLES")
            << c.typed;
    }
}

TEST(SearchVocables, AccentedLettersOfBothCasesAreOneLetterAndOthersStayApart) {
    // The code page's accented letters that it has in both cases, lower and upper.
    const std::vector<std::pair<int, int>> pairs = {
        {132, 142}, {148, 153}, {129, 154}, {130, 144}, {145, 146}, {134, 143}, {164, 165}, {135, 128},
    };
    std::vector<Vocable> vocables;
    // Each pair gives two neighbouring records, the second in capitals throughout, so pair i takes
    // the numbers 2i + 1 and 2i + 2.
    for (const auto& [lower, upper] : pairs) {
        vocables.push_back({1, std::string(1, static_cast<char>(lower)) + "ber", "", "w", ""});
        vocables.push_back({1, std::string(1, static_cast<char>(upper)) + "BER", "", "w", ""});
    }
    // The literal is split because b and e are hexadecimal digits and would otherwise be read as
    // part of the escape. Eight pairs fill records 1 to 16, so this one is 17 and "uber" is 18.
    vocables.push_back({1, "\x8A" "ber", "", "w", ""});  // e grave: no capital in the code page
    vocables.push_back({1, "uber", "", "w", ""});         // the plain letter is another letter
    struct Case {
        int code;
        std::vector<int> hits;
    };
    std::vector<Case> cases = {{0x8A, {17}}, {'u', {18}}};
    // Both letters of a pair are typed in turn and must find the same two records: the first pair
    // gives 1 and 2, the last 15 and 16.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const int first = static_cast<int>(2 * i + 1);
        cases.push_back({pairs[i].first, {first, first + 1}});
        cases.push_back({pairs[i].second, {first, first + 1}});
    }
    for (const Case& c : cases) {
        ProgramRun program;
        openSearch(program, fileOf(vocables));
        program.host.type("1");
        typeLine(program, std::string(1, static_cast<char>(c.code)) + "ber");
        program.host.type("B");
        program.run();
        EXPECT_EQ(shownEntries(program), c.hits) << c.code;
    }
}

TEST(SearchVocables, EmptyTextListsEveryVocableWithoutTheModeQuestion) {
    // Blanks alone are trimmed away, so they must act just like an empty line.
    for (const std::string typed : {"", "    "}) {
        ProgramRun program;
        openSearch(program, fixture());
        program.host.type("2");
        typeLine(program, typed);
        std::string message;
        bool cursorVisible = true;
        program.host.doAt([&] {
            message = program.text(22, 4, 73);
            cursorVisible = program.cursor().visible;
        }, 0.5);
        program.host.type(" ");
        program.run();
        // The message appears although no mode key was typed, which shows that the B/I question
        // was passed over.
        EXPECT_EQ(message, "No search characters defined * ALL VOCABLES will be listed * Push any key");
        EXPECT_FALSE(cursorVisible);
        EXPECT_EQ(shownEntries(program), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    }
}

TEST(SearchVocables, NoHitsThenAnotherSearchOrTheMainMenu) {
    ProgramRun program;
    openSearch(program, fixture());
    program.host.type("1");
    typeLine(program, "zebra");
    program.host.type("B");
    program.run();
    EXPECT_EQ(program.text(22, 30, 18), "No matches found !");
    EXPECT_TRUE(program.coloured(22, 30, 18, 12, 0));
    EXPECT_EQ(program.text(24, 22, 38), ANOTHER_SEARCH);
    EXPECT_TRUE(program.coloured(24, 22, 38, 1, 7));
    EXPECT_EQ(program.cursor().row, 24);
    // The answer goes to column 22 + 35 = 57, inside the coloured field of 38 characters.
    EXPECT_EQ(program.cursor().column, 57);
    EXPECT_TRUE(program.cursor().visible);

    ProgramRun again;
    openSearch(again, fixture());
    again.host.type("1");
    typeLine(again, "zebra");
    again.host.type("By");
    again.run();
    EXPECT_EQ(again.text(10, 10, 51), LANGUAGE_QUESTION);
    EXPECT_EQ(again.text(12, 35, 6), "      ") << "a fresh screen";
    // The question was written over the bottom line of the frame, so the double line (205) must be
    // back in those columns.
    EXPECT_EQ(again.text(24, 22, 38), std::string(38, static_cast<char>(205)));

    ProgramRun done;
    openSearch(done, fixture());
    done.host.type("1");
    typeLine(done, "zebra");
    done.host.type("Bn");
    done.run();
    EXPECT_TRUE(showsMainMenu(done)) << "without a further message";
}

TEST(SearchVocables, AfterTheBrowserAndItsOutputDialogAnotherSearchIsOffered) {
    ProgramRun program;
    openSearch(program, fixture());
    program.host.type("1");
    typeLine(program, "for");
    program.host.type("B");
    // The search question must come back even after the output dialog has been gone through, not
    // only after a search without hits.
    program.host.type("  NN ");  // leave the browser, no printout, no copy, the closing key
    program.run();
    EXPECT_EQ(program.text(24, 22, 38), ANOTHER_SEARCH);
}

// A slow disk: once slowed, every record read takes 10 ms of the virtual clock.
struct SlowDisk {
    // The state is static because observe is called without an object. It therefore outlasts a
    // run, and install has to reset it before the next one.
    static inline testing_support::VirtualHost* host = nullptr;
    static inline bool slowed = false;
    static inline int reads = 0;
    // Taken from what was really shown, not from the screen contents, so a message that is written
    // but not yet put on the terminal does not count.
    static inline std::string shownAtRead50;  // row 22 as last shown at the 50th slow read
    static inline std::string lastShown;

    static void observe(platform::FaultSite site) {
        // Reads before the slowdown, such as those at program start, are neither delayed nor
        // counted, so reads begins with the scan.
        if (site != platform::FaultSite::READ || !slowed) return;
        // lastShown is saved before the delay of this read. At 10 ms a read, the 50th falls about
        // half a second into the scan.
        if (++reads == 50) shownAtRead50 = lastShown;
        host->sleepSeconds(0.01);
    }
    // Slows the disk of the run from the moment the next key is typed.
    static void install(ProgramRun& program) {
        host = &program.host;
        slowed = false;
        reads = 0;
        shownAtRead50.clear();
        lastShown.clear();
        program.host.observeShows([](const platform::ScreenModel& shown) { lastShown = shown.rowText(22); });
        platform::observeSeam(observe);
        // The switch takes its place in the key script, so install must be called after the search
        // text and before the mode key.
        program.host.doAt([] { slowed = true; }, 0.5);
    }
};

TEST(SearchVocables, ALongScanShowsItsWaitFirstAndEscStopsIt) {
    const std::string pleaseWait = "      >>>>>>>> Please, wait >>>>>>       Computer searching ........         ";
    ProgramRun program;
    openSearch(program, numberedFile(300));
    program.host.type("1");
    typeLine(program, "Wort");
    SlowDisk::install(program);
    program.host.typeKey("B", 0.5);  // the scan takes 3 s
    program.run();
    EXPECT_EQ(SlowDisk::shownAtRead50.substr(1, pleaseWait.size()), pleaseWait) << "on the terminal while the scan goes on";
    // One read for each of the 300 records and 18 for the window: the scan must not read a record
    // twice, nor the browser load more than it shows.
    EXPECT_EQ(SlowDisk::reads, 300 + 18) << "the scan and the browser's first window";

    ProgramRun stopped;
    openSearch(stopped, numberedFile(300));
    stopped.host.type("1");
    typeLine(stopped, "Wort");
    SlowDisk::install(stopped);
    stopped.host.typeKey("B", 0.5);
    // Half a second at 10 ms a read is 50 reads. Checking only every 64 reads may let up to 64
    // more pass, hence the bound of 114 below, far less than the full 300.
    stopped.host.pressEscape(0.5);  // a sixth into the scan, at the 50th read
    stopped.run();
    EXPECT_TRUE(showsMainMenu(stopped));
    // The clock is looked at every 64 reads from memory.
    EXPECT_LE(SlowDisk::reads, 50 + 64) << "the scan ends a few reads after the Esc";
    // The seam belongs to the whole process and not to one ProgramRun, so it is cleared for the
    // tests that follow.
    platform::clearFaults();
}

TEST(SearchVocables, EmptyFileEndsTheActivity) {
    // No further key is typed, so the run ends with both messages still on the screen; the second
    // run presses the key that leads to the menu.
    ProgramRun program;
    openSearch(program, "");
    program.run();
    EXPECT_EQ(program.text(16, 2, 78), "               In this file there are no vocables yet !                       ");
    EXPECT_EQ(program.text(22, 2, 78), "            Choose different file or first input vocabulary !                 ");
    EXPECT_TRUE(program.coloured(22, 2, 78, 10, 0));
    EXPECT_FALSE(program.cursor().visible);
    EXPECT_EQ(tonesAt(program, 1060), 1);

    ProgramRun left;
    openSearch(left, "");
    left.host.type(" ");
    left.run();
    EXPECT_TRUE(showsMainMenu(left));
}

TEST(SearchVocables, FileTooLargeForTheHitListRestarts) {
    ProgramRun largest;
    // The two runs stand on either side of the limit: 32748 vocables still reach the language
    // question, and one more is refused.
    openSearch(largest, numberedFile(32748));
    largest.run();
    EXPECT_EQ(largest.text(10, 10, 51), LANGUAGE_QUESTION);

    ProgramRun program;
    openSearch(program, numberedFile(32749));
    std::string message;
    // No language key has been typed, so the size is checked before the search screen asks
    // anything.
    program.host.doAt([&] { message = program.text(22, 4, 75); }, 0.5);
    program.host.type(" ");
    program.run();
    EXPECT_EQ(message, "  Number of vocables to big for sorting !  *** Hit any key to continue *** ");
    EXPECT_TRUE(showsMainMenu(program));
}

}  // namespace
