// Export and import run as commands on files in a temporary directory: the texts
// they write and read, the round trip, every fault refused with the data file
// untouched, duplicates, standard input, Anki's HTML notes and a failing write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_run.h"
#include "support/program_run.h"

namespace {

using cli_test::CommandOptions;
using cli_test::CommandResult;
using cli_test::runCommand;
using testing_support::recordBytes;
using testing_support::TempDirectory;

// Umlauts, a sharp s, a vocable without affixes, a status 7, and fields with a
// comma and quotes. Code page 437: 0x84 a-umlaut, 0xE1 sharp s, 0x9A U-umlaut.
std::string fixture() {
    // The arguments of recordBytes are the status, vocable 1, its affix, vocable 2 and its affix.
    // Literals are split after a hex escape because C++ lets the escape take all hex digits that
    // follow: in "M\x84dchen" the d would become part of the number. Keep the split when changing
    // a word whose next letter is a to f.
    return recordBytes(1, "M\x84" "dchen", "das", "girl", "the") + recordBytes(7, "Stra\xE1" "e", "die", "street", "the") +
           recordBytes(1, "gehen", "", "to go", "") +
           recordBytes(3, "\x9A" "bung, schwer", "die", "\"hard\" exercise", "");
}

// The expected text of fixture() with its status column. Fields are quoted only where the format
// needs it: the comma in the last vocable 1 stays bare between tabs, while "hard" has quotes, so
// that field is enclosed and its inner quotes are doubled. Text is UTF-8 here, although the data
// file holds code page 437.
const std::string TSV_WITH_STATUS =
    "#separator:tab\n"
    "#html:false\n"
    "#columns:Vocable 1\tAffix 1\tVocable 2\tAffix 2\tStatus\n"
    "M\xC3\xA4" "dchen\tdas\tgirl\tthe\t1\n"
    "Stra\xC3\x9F" "e\tdie\tstreet\tthe\t7\n"
    "gehen\t\tto go\t\t1\n"
    "\xC3\x9C" "bung, schwer\tdie\t\"\"\"hard\"\" exercise\"\t\t3\n";

// Without the status the row still has four fields, so an empty affix 2 leaves a tab at the end of
// the line. Dropping that tab would leave three fields, a number the import refuses.
const std::string TSV =
    "#separator:tab\n"
    "#html:false\n"
    "#columns:Vocable 1\tAffix 1\tVocable 2\tAffix 2\n"
    "M\xC3\xA4" "dchen\tdas\tgirl\tthe\n"
    "Stra\xC3\x9F" "e\tdie\tstreet\tthe\n"
    "gehen\t\tto go\t\n"
    "\xC3\x9C" "bung, schwer\tdie\t\"\"\"hard\"\" exercise\"\t\n";

// The CSV form has no header lines and ends its rows with CR LF. Here the comma forces quotes
// around the last vocable 1, which the TSV form leaves bare.
const std::string CSV_WITH_STATUS =
    "M\xC3\xA4" "dchen,das,girl,the,1\r\n"
    "Stra\xC3\x9F" "e,die,street,the,7\r\n"
    "gehen,,to go,,1\r\n"
    "\"\xC3\x9C" "bung, schwer\",die,\"\"\"hard\"\" exercise\",,3\r\n";

// Four columns, no status. The import test for a missing status column reads this text too, so a
// change here alters the records expected there.
const std::string CSV =
    "M\xC3\xA4" "dchen,das,girl,the\r\n"
    "Stra\xC3\x9F" "e,die,street,the\r\n"
    "gehen,,to go,\r\n"
    "\"\xC3\x9C" "bung, schwer\",die,\"\"\"hard\"\" exercise\",\r\n";

// One run of the export command and the exact bytes it must print.
struct ExportCase {
    std::vector<std::string> arguments;
    // Points at one of the constants above, which live as long as the program, so the expected
    // text is not copied into the case.
    const std::string* expected;
};

// The first two cases name no file and so read VOCABLE.DAT; the last two read WORDS.DAT, once by
// its name in lower case. Both spellings of the format option, with a blank and with an equals
// sign, are covered.
TEST(VocableExport, WritesEveryVocableInFileOrderInBothFormats) {
    const ExportCase cases[] = {
        {{"export"}, &TSV},
        {{"export", "--status"}, &TSV_WITH_STATUS},
        {{"export", "--format", "csv", "WORDS.DAT"}, &CSV},
        {{"export", "--format=csv", "--status", "words.dat"}, &CSV_WITH_STATUS},
    };
    TempDirectory directory;
    directory.writeFile("VOCABLE.DAT", fixture());
    // Seven bytes follow the last whole record. The expected texts are the same as for the file
    // without them, so an incomplete record at the end must be neither exported nor reported.
    directory.writeFile("WORDS.DAT", fixture() + "partial");
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const CommandResult result = runCommand(c.arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, *c.expected);
        EXPECT_EQ(result.error, "");
    }
}

// Status, affixes, quotes and umlauts must all survive the way from text to records, hence the
// texts with a status column: without it the 7 and the 3 of the fixture would come back as 1.
TEST(VocableImport, ExportedTextsComeBackByteIdentical) {
    TempDirectory directory;
    const std::pair<const char*, const std::string*> texts[] = {{"tsv", &TSV_WITH_STATUS}, {"csv", &CSV_WITH_STATUS}};
    for (const auto& [format, text] : texts) {
        SCOPED_TRACE(format);
        directory.writeFile("words.txt", *text);
        // The target is given in lower case, as tsv.dat or csv.dat, but both the message and the
        // file created carry the name in upper case.
        const CommandResult imported =
            runCommand({"import", "--format", format, "--into", std::string(format) + ".dat", "words.txt"});
        EXPECT_EQ(imported.status, 0);
        EXPECT_EQ(imported.error, std::string("imported 4 vocables into ") +
                                      (std::string(format) == "tsv" ? "TSV.DAT" : "CSV.DAT") + " (now 4)\n");
        EXPECT_EQ(directory.readFile(std::string(format) == "tsv" ? "TSV.DAT" : "CSV.DAT"), fixture());
    }
    // With --into the default data file must not appear as a side effect.
    EXPECT_FALSE(directory.exists("VOCABLE.DAT"));
}

// The records equal fixture() except for the status: the 7 and the 3 are not in the four-column
// text, so every record starts at 1.
TEST(VocableImport, WithoutAStatusColumnEveryVocableGetsStatusOne) {
    TempDirectory directory;
    directory.writeFile("words.csv", CSV);
    ASSERT_EQ(runCommand({"import", "--format", "csv", "words.csv"}).status, 0);
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"),
              recordBytes(1, "M\x84" "dchen", "das", "girl", "the") + recordBytes(1, "Stra\xE1" "e", "die", "street", "the") +
                  recordBytes(1, "gehen", "", "to go", "") +
                  recordBytes(1, "\x9A" "bung, schwer", "die", "\"hard\" exercise", ""));
}

TEST(VocableImport, EveryFaultyLineIsReportedAndNothingIsWritten) {
    TempDirectory directory;
    // The four bytes after the record are part of the comparison at the end, so a refused import
    // may not even trim an incomplete last record.
    const std::string before = recordBytes(1, "alt", "", "old", "") + "tail";
    directory.writeFile("VOCABLE.DAT", before);
    directory.writeFile("in.tsv",
                        "Haus\thouse\n"                                   // 1 good
                        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\tthirty-one\n"   // 2 31 characters
                        "l\xC5\x82ysy\tbald\n"                            // 3 l with stroke
                        "e\xCC\x84\tmacron\n"                             // 4 e with a macron, decomposed
                        "   \tempty\n"                                    // 5 blanks only
                        "a\tb\tc\td\t0\n"                                 // 6
                        "a\tb\tc\td\t10\n"                                // 7
                        "a\tb\tc\n"                                       // 8
                        "\n"                                              // an empty line is no vocable
                        "ok\t\t\xE2\x82\xAC\t\n");                        // 10 the euro sign in vocable 2
    const CommandResult result = runCommand({"import", "in.tsv"});
    EXPECT_EQ(result.status, 1);
    // The decomposed e with macron is quoted with both its code points, as it stands in the input.
    // Composing it gives a letter that code page 437 lacks as well, so it remains a fault, unlike
    // the a with diaeresis in the standard input test.
    EXPECT_EQ(result.error,
              "in.tsv:2: vocable 1 is longer than 30 characters\n"
              "in.tsv:3: vocable 1: \"\xC5\x82\" (U+0142) is not in code page 437\n"
              "in.tsv:4: vocable 1: \"e\xCC\x84\" (U+0065 U+0304) is not in code page 437\n"
              "in.tsv:5: vocable 1 is empty\n"
              "in.tsv:6: status \"0\" is not a level from 1 to 9\n"
              "in.tsv:7: status \"10\" is not a level from 1 to 9\n"
              "in.tsv:8: 3 fields, but 2, 4 or 5 are read\n"
              "in.tsv:10: vocable 2: \"\xE2\x82\xAC\" (U+20AC) is not in code page 437\n"
              "lingotraxer: in.tsv: 8 faulty lines, nothing imported\n");
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), before);
}

TEST(VocableImport, NoLineBeyondTheLastRecordNumberIsTaken) {
    TempDirectory directory;
    std::string full;
    for (int k = 0; k < 32766; ++k) full += recordBytes(1, "w" + std::to_string(k), "", "v", "");
    directory.writeFile("VOCABLE.DAT", full);
    directory.writeFile("in.tsv", "last\tone\ntoo\tmany\nfar\ttoo many\n");
    const CommandResult result = runCommand({"import", "in.tsv"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.error,
              "in.tsv:2: the data file would hold more than 32767 vocables\n"
              "in.tsv:3: the data file would hold more than 32767 vocables\n"
              "lingotraxer: in.tsv: 2 faulty lines, nothing imported\n");
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), full);
}

TEST(VocableImport, CsvQuotesHoldCommasQuotesAndLineBreaksAndLinesCountOn) {
    TempDirectory directory;
    directory.writeFile("words.csv",
                        "\"Haus\",\"das\",\"house\",\"\"\r\n"
                        "\"zwei\nZeilen\",two lines\r\n"
                        "\"long, \"\"quoted\"\"\",x\r\n"
                        "lonely\r\n"
                        "\"open,end\r\n");
    const CommandResult result = runCommand({"import", "--format", "csv", "--into", "NEW.DAT", "words.csv"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.error,
              "words.csv:2: vocable 1: a line break is not allowed in a field\n"
              "words.csv:5: 1 field, but 2, 4 or 5 are read\n"
              "words.csv:6: a quoted field is not closed\n"
              "lingotraxer: words.csv: 3 faulty lines, nothing imported\n");
    EXPECT_FALSE(directory.exists("NEW.DAT"));

    // These are rows 1 and 3 of the text above. The quoted empty field gives an empty affix, and
    // the row with two fields fills vocable 1 and vocable 2, leaving both affixes empty.
    directory.writeFile("words.csv", "\"Haus\",\"das\",\"house\",\"\"\r\n\"long, \"\"quoted\"\"\",x\r\n");
    ASSERT_EQ(runCommand({"import", "--format", "csv", "--into", "NEW.DAT", "words.csv"}).status, 0);
    EXPECT_EQ(directory.readFile("NEW.DAT"),
              recordBytes(1, "Haus", "das", "house", "") + recordBytes(1, "long, \"quoted\"", "", "x", ""));
}

TEST(VocableImport, SkipDuplicatesLeavesOutLinesWhoseTwoVocablesARecordHas) {
    TempDirectory directory;
    const std::string before = recordBytes(4, "Haus", "das", "house", "the") + recordBytes(1, "gehen", "", "to go", "");
    directory.writeFile("VOCABLE.DAT", before);
    directory.writeFile("in.tsv",
                        "Haus\thouse\n"   // both vocables of record 1
                        "Haus\thome\n"    // only vocable 1
                        "haus\thouse\n"   // case counts
                        "Baum\ttree\n"
                        "Baum\ttree\n");  // the line before has become a record
    const CommandResult result = runCommand({"import", "--skip-duplicates", "in.tsv"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.error,
              "lingotraxer: in.tsv: 2 duplicate lines left out\n"
              "imported 3 vocables into VOCABLE.DAT (now 5)\n");
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), before + recordBytes(1, "Haus", "", "home", "") +
                                                     recordBytes(1, "haus", "", "house", "") +
                                                     recordBytes(1, "Baum", "", "tree", ""));
}

TEST(VocableImport, ReadsStandardInputWithAByteOrderMarkAndComposesDecomposedLetters) {
    TempDirectory directory;
    CommandOptions options;
    // The mark at the start must be dropped, or it would become part of the first vocable, and
    // code page 437 has no such character. The a followed by U+0308 must be composed before
    // conversion to become the single byte 0x84.
    options.input = "\xEF\xBB\xBF" "Ma\xCC\x88" "dchen,girl\r\n\xC3\xA9t\xC3\xA9,summer\r\n";
    // The lone "-" stands for standard input, and -q suppresses the closing message, so standard
    // error must be empty.
    const CommandResult result = runCommand({"import", "--format", "csv", "-q", "-"}, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"),
              recordBytes(1, "M\x84" "dchen", "", "girl", "") + recordBytes(1, "\x82t\x82", "", "summer", ""));
}

// The tags column is taken out before fields are counted; with it each line would have 3 fields
// and be refused. References are decoded after tags are removed, so "&lt;street&gt;" ends as the
// text "<street>" and is not dropped as markup. The br becomes a blank between words.
TEST(VocableImport, AnkiNotesOfTheBasicTypeLoseTheirHtmlAndTheirTags) {
    TempDirectory directory;
    directory.writeFile("Basic.txt",
                        "#separator:tab\n"
                        "#html:true\n"
                        "#tags column:3\n"
                        "<b>Haus</b>\thouse &amp; home\tnoun\n"
                        "Stra&szlig;e<br>die\t&lt;street&gt;&nbsp;\t\n"
                        "\"<div>gehen</div>\"\t<i>to go</i>\tverb travel\n");
    const CommandResult result = runCommand({"import", "--quiet", "Basic.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), recordBytes(1, "Haus", "", "house & home", "") +
                                                     recordBytes(1, "Stra\xE1" "e die", "", "<street>", "") +
                                                     recordBytes(1, "gehen", "", "to go", ""));
}

// Only the header line "#html:true" turns decoding on. A plain list may contain angle brackets and
// ampersands as ordinary characters, and these must reach the record unchanged.
TEST(VocableImport, WithoutTheHtmlHeaderMarkupIsText) {
    TempDirectory directory;
    directory.writeFile("in.tsv", "<b>Haus</b>\tR&amp;D\n");
    ASSERT_EQ(runCommand({"import", "in.tsv"}).status, 0);
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), recordBytes(1, "<b>Haus</b>", "", "R&amp;D", ""));
}

TEST(VocableImport, AWriteThatFailsIsTakenBackWhole) {
    TempDirectory directory;
    // Two records of 122 bytes and 50 loose bytes make 294. New records start at byte 244, over
    // the loose bytes: the first ends at 366, the second would end at 488 and crosses the limit of
    // 400. The loose bytes must therefore be back afterwards, not just the old records.
    const std::string before = recordBytes(1, "eins", "", "one", "") + recordBytes(1, "zwei", "", "two", "") +
                               std::string(50, 'x');
    directory.writeFile("VOCABLE.DAT", before);
    directory.writeFile("in.tsv", "drei\tthree\nvier\tfour\nfuenf\tfive\n");
    CommandOptions options;
    options.fileSizeLimit = 400;  // the three records would end at byte 610
    const CommandResult result = runCommand({"import", "in.tsv"}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.error, "lingotraxer: VOCABLE.DAT: Disk full\n");
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), before);
}

// An import far larger than the pieces it is read and written in is still all or
// nothing: a faulty last line, or a disk that fills in the middle of the writing,
// leaves the file as it was and nothing beside it; the faulty line is listed first.
TEST(VocableImport, ALargeImportThatFailsLateIsTakenBackWhole) {
    struct Case {
        std::vector<std::string> arguments;
        // The value -1 goes with the case that is refused for its faulty line and must not meet a
        // full disk.
        long fileSizeLimit;
        std::string error;
    };
    const std::string listed = "bad.tsv:5001: 1 field, but 2, 4 or 5 are read\n";
    // At 122 bytes a record, the old record and 5000 new ones need 610122 bytes, so a limit of
    // 300000 is reached after 2459 records, about halfway. In the last case the list of faults and
    // its summary come before the write error, and the status is still 1.
    const Case cases[] = {
        {{"import", "bad.tsv"}, -1, listed + "lingotraxer: bad.tsv: 1 faulty line, nothing imported\n"},
        {{"import", "good.tsv"}, 300000, "lingotraxer: VOCABLE.DAT: Disk full\n"},
        {{"import", "--skip-invalid", "bad.tsv"}, 300000,
         listed + "lingotraxer: bad.tsv: 1 faulty line skipped, 5000 vocables imported\n"
                  "lingotraxer: VOCABLE.DAT: Disk full\n"},
    };
    TempDirectory directory;
    std::string lines;
    for (int k = 1; k <= 5000; ++k) lines += "Wort" + std::to_string(k) + "\tword" + std::to_string(k) + "\n";
    directory.writeFile("good.tsv", lines);
    directory.writeFile("bad.tsv", lines + "kaputt\n");
    const std::string before = recordBytes(1, "eins", "", "one", "") + "partial";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case starts from the same bytes again, so a file damaged by one case cannot make
        // the next one fail.
        directory.writeFile("VOCABLE.DAT", before);
        CommandOptions options;
        options.fileSizeLimit = c.fileSizeLimit;
        const CommandResult result = runCommand(c.arguments, options);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(directory.readFile("VOCABLE.DAT"), before);
        // No temporary file may stay behind, whether the import is refused for its text or fails
        // while writing.
        EXPECT_FALSE(directory.exists("VOCABLE.TMP"));
    }
}

// The file has 122 bytes of record and 7 loose ones. The new record must begin at byte 122, not
// 129, or every later record would be read 7 bytes out of step.
TEST(VocableImport, AnAppendOverwritesAPartialLastRecordAsTheTrainerDoes) {
    TempDirectory directory;
    directory.writeFile("VOCABLE.DAT", recordBytes(1, "eins", "", "one", "") + "partial");
    directory.writeFile("in.tsv", "zwei\ttwo\n");
    ASSERT_EQ(runCommand({"import", "in.tsv"}).status, 0);
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"),
              recordBytes(1, "eins", "", "one", "") + recordBytes(1, "zwei", "", "two", ""));
}

// Exporting a file that does not exist must not create it.
TEST(VocableExport, FailuresEndWithStatusOneAndCreateNothing) {
    TempDirectory directory;
    CommandOptions full;
    // On Linux each write to this device fails as on a full disk, which gives the write error
    // without filling anything. The option is used only for the second command.
    full.outputPath = "/dev/full";
    directory.writeFile("VOCABLE.DAT", fixture());
    const CommandResult missing = runCommand({"export", "NONE.DAT"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.error, "lingotraxer: NONE.DAT: File not found\n");
    EXPECT_FALSE(directory.exists("NONE.DAT"));
    const CommandResult unwritable = runCommand({"export"}, full);
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.error, "lingotraxer: standard output: Disk full\n");
}

// A data file of `count` vocables, and its export.
std::string manyRecords(int count) {
    std::string bytes;
    // Every record has status 1 and no affixes. The progress test relies on this: its export omits
    // the status, and the import sets 1 again, so the copy can equal the original.
    for (int k = 1; k <= count; ++k) bytes += recordBytes(1, "word" + std::to_string(k), "", "Wort", "");
    return bytes;
}

// The two files lie on either side of the limit: 10000 vocables show nothing, 10001 show progress.
// A run whose standard error is no terminal stays silent whatever the length.
TEST(VocableText, LongTextsShowAProgressLineOnlyOnATerminal) {
    TempDirectory directory;
    CommandOptions terminal;
    terminal.errorOnTerminal = true;
    directory.writeFile("SHORT.DAT", manyRecords(10000));
    directory.writeFile("LONG.DAT", manyRecords(10001));

    EXPECT_EQ(runCommand({"export", "SHORT.DAT"}, terminal).error, "");
    const CommandResult shown = runCommand({"export", "LONG.DAT"}, terminal);
    // Only the final count is searched for, so the test does not depend on how often the line is
    // redrawn before it.
    EXPECT_NE(shown.error.find("exporting 10001 of 10001 lines"), std::string::npos) << shown.error;
    const CommandResult piped = runCommand({"export", "LONG.DAT"});
    EXPECT_EQ(piped.error, "");

    directory.writeFile("long.tsv", piped.output);
    const CommandResult imported = runCommand({"import", "--into", "COPY.DAT", "long.tsv"}, terminal);
    EXPECT_EQ(imported.status, 0);
    // The exported text also has three header lines, 10004 lines in all, but the count shown must
    // be 10001: only data lines are counted.
    EXPECT_NE(imported.error.find("importing 10001 of 10001 lines"), std::string::npos) << imported.error;
    EXPECT_EQ(directory.readFile("COPY.DAT"), directory.readFile("LONG.DAT"));
}

}  // namespace
