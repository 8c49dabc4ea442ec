// The stats command of the real binary on a data file and a journal made here, with
// days and outcomes chosen so that every figure can be worked out by hand: the level
// bars, the calendar and its legend, the weekly table, the streak, the vocables
// missed most often, damaged lines; both formats; a missing journal; the errors.
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_run.h"
#include "cli/learning_stats.h"
#include "support/program_run.h"

namespace {

using cli_test::CommandOptions;
using cli_test::CommandResult;
using cli_test::runCommand;
using testing_support::recordBytes;
using testing_support::TempDirectory;

// The seven columns here are the ones that lines() fills in below. A reader passes over this first
// line without counting it as damaged: the case table further down expects zero skipped lines for
// a good line that follows it.
const std::string HEADER = "time\tlanguage\tvocable 1\tvocable 2\toutcome\tstatus before\tstatus after\n";

// Four vocables of level 1, two of 2, one of 3, one of 9 and one of a stored 0.
std::string dataFile() {
    // Every level that has vocables yields a different figure or bar, and the stored 0 must land
    // in the "Other" row while still counting towards the total: 4 + 2 + 1 + 1 + 1 = 9. The
    // vocable pairs must match those in journal(), because a missed pair that is not in this file
    // is left out of the list.
    return recordBytes(1, "Haus", "das", "house", "the") + recordBytes(1, "Hund", "der", "dog", "the") +
           recordBytes(1, "Katze", "die", "cat", "") + recordBytes(1, "Baum", "der", "tree", "") +
           recordBytes(2, "Maus", "die", "mouse", "") + recordBytes(2, "Tisch", "der", "table", "") +
           recordBytes(3, "Stuhl", "der", "chair", "") + recordBytes(9, "Buch", "das", "book", "") +
           recordBytes(0, "Null", "die", "zero", "");
}

// Builds `times` identical journal lines in the column order of HEADER. Language 1 and the
// statuses 1 and 2 are fixed, since no figure expected here depends on them. Identical lines are
// separate answers, so a count of 4 adds four to its day.
std::string lines(const std::string& time, const std::string& vocable1, const std::string& vocable2,
                  const std::string& outcome, int times = 1) {
    std::string text;
    for (int i = 0; i < times; ++i) text += time + "\t1\t" + vocable1 + "\t" + vocable2 + "\t" + outcome + "\t1\t2\n";
    return text;
}

// Today is Thursday 2026-12-24; two weeks start on Monday 2026-12-14.
//   week 1: Mon 14th 8 answers (4 right), Tue 15th 1 (0), Thu 17th 5 (3): 14, 7 right: 50%
//   week 2: Mon 21st 3 (2), Tue 22nd 2 (1), Wed 23rd 7 (6), today none: 12, 9 right: 75%
// The busiest day has 8: shades for 1-2, 3-4, 5-6 and 7-8. Streak: the 21st to the
// 23rd. Missed: Katze 3 wrong; Hund 2 wrong (one before the calendar) and 1 hinted;
// Baum and Tisch 2 wrong; Maus 1 hinted; Gone, no longer in the file, 4 wrong.
std::string journal() {
    // Baum's answer at 23:59:59-05:00 belongs to the 14th, the date as written. In UTC it would
    // fall on the 15th, and the two days would then show 7 and 2 answers instead of 8 and 1. Two
    // lines are damaged on purpose, one with the outcome "maybe" and one with only five fields;
    // they make up the two skipped lines and add nothing to their days.
    return HEADER + lines("2026-12-07T08:00:00+01:00", "Hund", "dog", "wrong") +
           lines("2026-12-07T08:01:00+01:00", "Gone", "away", "wrong", 4) +
           lines("2026-12-14T09:00:00+01:00", "Haus", "house", "right", 4) +
           lines("2026-12-14T09:05:00+01:00", "Katze", "cat", "wrong", 2) +
           lines("2026-12-14T09:06:00+01:00", "Hund", "dog", "hinted") +
           lines("2026-12-14T23:59:59-05:00", "Baum", "tree", "wrong") +
           lines("2026-12-15T07:00:00+01:00", "Katze", "cat", "wrong") +
           "2026-12-15T07:01:00+01:00\t1\tKatze\tcat\tmaybe\t1\t2\n" +
           lines("2026-12-17T18:00:00+01:00", "Haus", "house", "right", 3) +
           lines("2026-12-17T18:01:00+01:00", "Baum", "tree", "wrong") +
           lines("2026-12-17T18:02:00+01:00", "Maus", "mouse", "hinted") +
           lines("2026-12-21T12:00:00+01:00", "Stuhl", "chair", "right", 2) +
           lines("2026-12-21T12:01:00+01:00", "Hund", "dog", "wrong") +
           lines("2026-12-22T12:00:00+01:00", "Stuhl", "chair", "right") +
           lines("2026-12-22T12:01:00+01:00", "Tisch", "table", "wrong") +
           "2026-12-22T12:02:00+01:00\tStuhl\tchair\tright\t1\n" +
           lines("2026-12-23T20:00:00+01:00", "Buch", "book", "right", 6) +
           lines("2026-12-23T20:01:00+01:00", "Tisch", "table", "wrong");
}

// The glyph is a string because a block character takes three bytes in UTF-8, which the fill
// constructor of std::string cannot repeat.
std::string repeated(const std::string& glyph, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += glyph;
    return text;
}

// These constants are built at start-up in the order they stand in this file. FULL has to stay
// above LEVEL_PICTURE, and that above TEXT, or the later ones would be put together from strings
// not yet constructed.
const std::string FULL = "\u2588";

// 60 columns leave 45 for the bars: 4 vocables fill them, 2 take 22 and a half
// columns, 1 eleven and a quarter.
const std::string LEVEL_PICTURE =
    "Vocables by status level in VOCABLE.DAT\n"
    "Level 1     4 " + repeated(FULL, 45) + "\n"
    "Level 2     2 " + repeated(FULL, 22) + "\u258c\n"
    "Level 3     1 " + repeated(FULL, 11) + "\u258e\n"
    "Level 4     0\n"
    "Level 5     0\n"
    "Level 6     0\n"
    "Level 7     0\n"
    "Level 8     0\n"
    "Level 9     1 " + repeated(FULL, 11) + "\u258e\n"
    "Other       1\n"
    "Total       9\n";

// A calendar column is a week and a row a weekday. The row of Thursday reads 5 answers on the
// 17th, shade 5-6, then none today; Friday to Sunday have a single mark because the 25th to the
// 27th are still to come. Today's empty day does not end the streak, but the empty 20th does.
// Equal counts of wrong answers are ordered by the hinted ones, so Hund with 2 and 1 stands before
// Baum with 2 and 0.
const std::string TEXT =
    LEVEL_PICTURE +
    "\n"
    "Answers per day from 2026-12-14 to 2026-12-24\n"
    "Mon \u2588 \u2592\n"
    "Tue \u2591 \u2591\n"
    "Wed \u00b7 \u2588\n"
    "Thu \u2593 \u00b7\n"
    "Fri \u00b7\n"
    "Sat \u00b7\n"
    "Sun \u00b7\n"
    "    \u00b7 0  \u2591 1-2  \u2592 3-4  \u2593 5-6  \u2588 7-8\n"
    "\n"
    "Week of     Answers  Right at first try\n"
    "2026-12-14       14                 50%\n"
    "2026-12-21       12                 75%\n"
    "\n"
    "Current streak: 3 days of practice\n"
    "\n"
    "Answered wrong most often\n"
    "  Wrong  Hinted  Vocable 1 = Vocable 2\n"
    "      3       0  Katze = cat\n"
    "      2       1  Hund = dog\n"
    "      2       0  Baum = tree\n"
    "      2       0  Tisch = table\n"
    "      0       1  Maus = mouse\n"
    "\n"
    "2 lines of the journal could not be read and were skipped.\n";

// Levels without vocables keep their row with a 0, so the table has the same rows for any data
// file. It is a constant of its own because it is also the whole output when there is no journal.
const std::string LEVEL_TABLE =
    "level\tvocables\n1\t4\n2\t2\n3\t1\n4\t0\n5\t0\n6\t0\n7\t0\n8\t0\n9\t1\nother\t1\ntotal\t9\n";

// Blocks are separated by an empty line, and each day from the first Monday to today has a row,
// even with no answers. The figures cross-check: the days of the first week add up to 8 + 1 + 0 +
// 5 = 14 answers, of which 7 are right, 2 hinted and 5 wrong. A hinted answer therefore counts as
// an answer but not as right at first try.
const std::string TSV =
    LEVEL_TABLE +
    "\n"
    "date\tanswers\tright\thinted\twrong\n"
    "2026-12-14\t8\t4\t1\t3\n"
    "2026-12-15\t1\t0\t0\t1\n"
    "2026-12-16\t0\t0\t0\t0\n"
    "2026-12-17\t5\t3\t1\t1\n"
    "2026-12-18\t0\t0\t0\t0\n"
    "2026-12-19\t0\t0\t0\t0\n"
    "2026-12-20\t0\t0\t0\t0\n"
    "2026-12-21\t3\t2\t0\t1\n"
    "2026-12-22\t2\t1\t0\t1\n"
    "2026-12-23\t7\t6\t0\t1\n"
    "2026-12-24\t0\t0\t0\t0\n"
    "\n"
    "week\tanswers\tright at first try\tpercent\n"
    "2026-12-14\t14\t7\t50\n"
    "2026-12-21\t12\t9\t75\n"
    "\n"
    "streak\t3\n"
    "\n"
    "wrong\thinted\tvocable 1\tvocable 2\n"
    "3\t0\tKatze\tcat\n"
    "2\t1\tHund\tdog\n"
    "2\t0\tBaum\ttree\n"
    "2\t0\tTisch\ttable\n"
    "0\t1\tMaus\tmouse\n"
    "\n"
    "skipped lines\t2\n";

// Fixes the two things the output would otherwise take from its surroundings. The date decides the
// weeks shown and the streak; the width decides the bar lengths, as the captured output is no
// terminal that could be asked for its size.
CommandOptions onTheTwentyFourth() {
    CommandOptions options;
    options.environment = {{"LINGOTRAXER_TODAY", "2026-12-24"}, {"COLUMNS", "60"}};
    return options;
}

TEST(LearningStats, DrawsEveryFigureOfTheFileAndItsJournalInBothFormats) {
    TempDirectory directory;
    directory.writeFile("VOCABLE.DAT", dataFile());
    directory.writeFile("VOCABLE.LOG", journal());
    // The rows mix both spellings of an option value, "--weeks 2" and "--weeks=2", and leave out
    // the format once to show that text is the default. The lower-case vocable.dat must find
    // VOCABLE.DAT, and the heading still shows the upper-case name.
    const struct {
        std::vector<std::string> arguments;
        const std::string* expected;
    } cases[] = {
        {{"stats", "--weeks", "2"}, &TEXT},
        {{"stats", "--weeks=2", "--format", "text", "vocable.dat"}, &TEXT},
        {{"stats", "--format=tsv", "--weeks", "2"}, &TSV},
    };
    // Standard error is compared as well: damaged journal lines are reported within the output and
    // leave both the status and the error stream untouched.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const CommandResult result = runCommand(c.arguments, onTheTwentyFourth());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, *c.expected);
        EXPECT_EQ(result.error, "");
    }
}

// A missing journal is no error, so both runs end with 0. The text format puts the remark below
// the picture, whereas tsv sends it to standard error, so that a program reading the table meets
// nothing but rows.
TEST(LearningStats, WithoutAJournalShowsTheLevelsAndSaysSo) {
    TempDirectory directory;
    directory.writeFile("VOCABLE.DAT", dataFile());
    const CommandResult text = runCommand({"stats"}, onTheTwentyFourth());
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.output, LEVEL_PICTURE + "\nNo journal exists yet: VOCABLE.LOG is written during test runs.\n");
    const CommandResult tsv = runCommand({"stats", "--format", "tsv"}, onTheTwentyFourth());
    EXPECT_EQ(tsv.status, 0);
    EXPECT_EQ(tsv.output, LEVEL_TABLE);
    EXPECT_EQ(tsv.error, "lingotraxer: VOCABLE.LOG: no journal exists yet\n");
}

TEST(LearningStats, ErrorsEndWithAMessageAndTheStatusOfTheirKind) {
    TempDirectory directory;
    directory.writeFile("WORDS.DAT", dataFile());
    // A directory in the journal's place exists but cannot be read as a file. That has to end with
    // status 1, unlike a journal that is simply absent.
    std::filesystem::create_directory(directory.path() / "WORDS.LOG");
    // Status 1 stands for a file that cannot be used, 2 for a wrong command line. The rows with
    // status 2 mostly name no data file and VOCABLE.DAT does not exist here, so their messages
    // also show that the arguments are checked before the file is looked for. The values 0 and 521
    // lie just outside the accepted range of weeks.
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } cases[] = {
        {{"stats"}, 1, "lingotraxer: VOCABLE.DAT: File not found\n"},
        {{"stats", "WORDS.DAT"}, 1, "lingotraxer: WORDS.LOG: Path/File access error\n"},
        {{"stats", "--weeks", "0"}, 2, "lingotraxer: --weeks takes a number from 1 to 520, not '0'\n"},
        {{"stats", "--weeks=521"}, 2, "lingotraxer: --weeks takes a number from 1 to 520, not '521'\n"},
        {{"stats", "--weeks", "x"}, 2, "lingotraxer: --weeks takes a number from 1 to 520, not 'x'\n"},
        {{"stats", "--format", "csv"}, 2, "lingotraxer: unknown format 'csv' (text or tsv)\n"},
        {{"stats", "--status"}, 2, "lingotraxer: unknown option '--status'\n"},
        {{"stats", "A.DAT", "B.DAT"}, 2, "lingotraxer: unexpected argument 'B.DAT'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandResult result = runCommand(c.arguments, onTheTwentyFourth());
        EXPECT_EQ(result.status, c.status);
        // Only the first line is compared, its line end included. If there were no line end, npos
        // + 1 would wrap to 0, the substring would be empty and the comparison would fail.
        EXPECT_EQ(result.error.substr(0, result.error.find('\n') + 1), c.message);
        EXPECT_EQ(result.output, "");
    }
    // Asking for figures must not create the data file that was not found.
    EXPECT_FALSE(directory.exists("VOCABLE.DAT"));
}

TEST(LearningStats, ListsOnlyTheTenVocablesMissedMostOften) {
    TempDirectory directory;
    std::string records;
    std::string log = HEADER;
    for (int k = 1; k <= 12; ++k) {  // vocable k answered wrong k times
        const std::string n = std::to_string(k);
        records += recordBytes(1, "Wort" + n, "", "word" + n, "");
        log += lines("2026-12-24T10:00:00+01:00", "Wort" + n, "word" + n, "wrong", k);
    }
    directory.writeFile("VOCABLE.DAT", records);
    directory.writeFile("VOCABLE.LOG", log);
    std::string expected = "wrong\thinted\tvocable 1\tvocable 2\n";
    // With twelve vocables missed 12, 11, ... 1 times, a list of ten ends at 3, so Wort2 and Wort1
    // drop out.
    for (int k = 12; k >= 3; --k) expected += std::to_string(k) + "\t0\tWort" + std::to_string(k) + "\tword" + std::to_string(k) + "\n";
    const CommandResult result = runCommand({"stats", "--format", "tsv", "--weeks", "1"}, onTheTwentyFourth());
    // The added line end makes the heading start a line of its own. Matching up to the very end
    // also shows that no block about skipped lines follows when none were skipped.
    EXPECT_TRUE(result.output.ends_with("\n" + expected)) << result.output;
}

// A journal far longer than the pieces it is read in: every line is counted once,
// the last one without a line end too.
TEST(LearningStats, ALongJournalIsCountedWholeLineByLine) {
    TempDirectory directory;
    directory.writeFile("VOCABLE.DAT", recordBytes(1, "Wort1", "", "word1", "") + recordBytes(1, "Wort2", "", "word2", "") +
                                           recordBytes(1, "Wort3", "", "word3", ""));
    // Without its line end this is a complete answer that ends with the file, and it must still be
    // counted.
    std::string last = lines("2026-12-24T10:00:00+01:00", "Wort3", "word3", "wrong");
    last.pop_back();
    // A line of Wort1 has 50 bytes and one of Wort2 51, so the journal comes to about 176,000
    // bytes. Many lines will then lie across the border between two pieces.
    directory.writeFile("VOCABLE.LOG", HEADER + lines("2026-12-24T10:00:00+01:00", "Wort1", "word1", "wrong", 2000) +
                                           lines("2026-12-24T10:00:00+01:00", "Wort2", "word2", "hinted", 1500) + last);
    const CommandResult result = runCommand({"stats", "--format", "tsv", "--weeks", "1"}, onTheTwentyFourth());
    // All answers fall on one day: 2000 + 1500 + 1 = 3501, with 2000 + 1 = 2001 wrong.
    EXPECT_NE(result.output.find("\n2026-12-24\t3501\t0\t1500\t2001\n"), std::string::npos) << result.output;
    // Wrong answers outrank hinted ones whatever their number: Wort3 with a single wrong answer
    // stands above Wort2 with 1500 hinted.
    EXPECT_TRUE(result.output.ends_with("\nwrong\thinted\tvocable 1\tvocable 2\n2000\t0\tWort1\tword1\n"
                                        "1\t0\tWort3\tword3\n0\t1500\tWort2\tword2\n"))
        << result.output;
}

// Which lines a journal reader takes and which it skips as damaged.
TEST(LearningStats, JournalLinesThatCannotBeReadAreSkippedAndCounted) {
    // Each refused row differs from a good line in one respect, so a failure points at one check.
    // A time needs the letter T and a numeric offset, the language is 1 or 2, outcomes are lower
    // case, and there must be exactly seven fields. Statuses may be negative and go up to 32767;
    // 32768 is refused.
    const struct {
        const char* line;
        bool taken;
    } cases[] = {
        {"2026-12-24T10:00:00+01:00\t1\tHaus\thouse\tright\t1\t2", true},
        {"2024-02-29T23:59:59-11:30\t2\tHaus\thouse\twrong\t-1\t32767", true},
        {"2026-12-24T10:00:00+01:00\t1\t\t\thinted\t1\t2", true},  // empty vocables
        {"2023-02-29T10:00:00+01:00\t1\tHaus\thouse\tright\t1\t2", false},  // no such day
        {"2026-13-01T10:00:00+01:00\t1\tHaus\thouse\tright\t1\t2", false},
        {"2026-12-24 10:00:00+01:00\t1\tHaus\thouse\tright\t1\t2", false},
        {"2026-12-24T10:00:00Z\t1\tHaus\thouse\tright\t1\t2", false},
        {"2026-12-24T10:00:00+01:00\t3\tHaus\thouse\tright\t1\t2", false},
        {"2026-12-24T10:00:00+01:00\t1\tHaus\thouse\tRIGHT\t1\t2", false},
        {"2026-12-24T10:00:00+01:00\t1\tHaus\thouse\tright\tone\t2", false},
        {"2026-12-24T10:00:00+01:00\t1\tHaus\thouse\tright\t1\t32768", false},
        {"2026-12-24T10:00:00+01:00\t1\tHaus\thouse\tright\t1", false},
        {"2026-12-24T10:00:00+01:00\t1\tHaus\thouse\tright\t1\t2\tmore", false},
        {"2026-12-24T10:00", false},  // a line torn off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The second line end leaves an empty line at the end, which must count neither as an
        // answer nor as damaged.
        const std::string text = HEADER + c.line + "\n\n";
        const cli::JournalFigures figures = cli::readJournal(text);
        EXPECT_EQ(figures.skipped, c.taken ? 0 : 1);
        // A skipped line must not leave an empty day behind, which could otherwise disturb the
        // calendar or the streak.
        EXPECT_EQ(figures.days.size(), c.taken ? 1u : 0u);
    }
    // Days are counted from 1970-01-01. For 2000-03-01 that is 30 × 365 + 7 leap days = 10957 up
    // to the new year, then 31 + 29 = 60, which gives 11017 and shows that 2000 is taken as a leap
    // year.
    EXPECT_EQ(cli::dayNumber("1970-01-01"), 0);
    EXPECT_EQ(cli::dayNumber("2000-03-01"), 11017);
    EXPECT_EQ(cli::dayNumber("1969-12-31"), -1) << "no journal line is older than the epoch";
}

// The calendar as a terminal of 40 columns shows it: in 256-colour shades, or in
// plain characters when NO_COLOR is set. The bars take the terminal's width.
TEST(LearningStats, ColoursOnlyOnATerminalWithoutNoColor) {
    TempDirectory directory;
    directory.writeFile("VOCABLE.DAT", dataFile());
    directory.writeFile("VOCABLE.LOG", journal());
    ::setenv("LINGOTRAXER_TODAY", "2026-12-24", 1);
    // The run with colours has to come first: once NO_COLOR is set, it stays set until the loop is
    // over.
    for (const bool noColour : {false, true}) {
        SCOPED_TRACE(noColour ? "NO_COLOR" : "colours");
        if (noColour) ::setenv("NO_COLOR", "1", 1);
        winsize size{};
        size.ws_col = 40;
        size.ws_row = 25;
        int master = -1;
        int slave = -1;
        // This test calls showStats in its own process, because runCommand captures standard
        // output and so offers no terminal there. The default terminal settings turn each line end
        // into "\r\n", which is why the strings expected below contain it.
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
        cli::StatsRequest request;
        request.weeks = 2;
        request.dataFile = "VOCABLE.DAT";
        cli::Streams streams;
        streams.output = slave;
        // Nothing reads the other end until this call returns, so the whole picture has to fit
        // into the terminal's buffer; a much longer one would block here.
        EXPECT_EQ(cli::showStats(request, streams), 0);
        ::close(slave);
        std::string shown;
        char buffer[4096];
        // The slave must be closed before this loop. Once the buffered output is used up, read
        // then returns 0 or, on Linux, fails with EIO, and either ends the loop; with the slave
        // open it would wait forever.
        for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(got));
        ::close(master);
        // The Mondays have 8 and 3 answers, so they take the shades of 7-8 and 3-4. The block
        // characters are the same in both runs; colour only wraps each in a colour code and a
        // reset.
        const std::string mondays = noColour ? "Mon \u2588 \u2592\r\n"
                                             : "Mon \x1b[38;5;46m\u2588\x1b[0m \x1b[38;5;28m\u2592\x1b[0m\r\n";
        EXPECT_NE(shown.find(mondays), std::string::npos) << shown;
        // The labels take the same 15 columns as at a width of 60, so 40 leaves 25 for the longest
        // bar.
        EXPECT_NE(shown.find("Level 1     4 " + repeated(FULL, 25) + "\r\n"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("\x1b") == std::string::npos, noColour);
    }
    ::unsetenv("NO_COLOR");
    ::unsetenv("LINGOTRAXER_TODAY");
}

}  // namespace
