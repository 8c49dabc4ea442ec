// Real word lists in and out: Anki notes that land in the Basic note type, every
// named character reference, transliteration, faulty lines skipped, the small
// import faults, and what the commands say when they are done.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_run.h"
#include "cli/unicode_text.h"
#include "support/program_run.h"

namespace {

using cli_test::CommandOptions;
using cli_test::CommandResult;
using cli_test::runCommand;
using testing_support::recordBytes;
using testing_support::TempDirectory;

// Splits at each separator and keeps empty parts in the middle. An empty text gives no parts at
// all. Quotes have no meaning here, so a separator inside a quoted field would split it.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // std::getline reports no empty part after a final separator. Without this line "a\t" would
    // give one column instead of two, and a note with an empty last field would seem to lack it.
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

// A note as Anki's text import makes it for a note type with the fields Front and
// Back: each field takes the column whose #columns label is its name, the column
// "#tags column" names holds the tags, a field without a column stays empty.
struct AnkiNote {
    std::string front;
    std::string back;
    std::string tags;
};

// Headers are stored without the leading # and split at the first colon: "#tags column:3" becomes
// the key "tags column" with the value "3".
struct AnkiFile {
    std::map<std::string, std::string> headers;
    std::vector<AnkiNote> notes;
};

// Works independently of the program's own reader, so an export is checked by other code than the
// one that reads it back. The separator is fixed to a tab, and headers must come before the first
// note, because each note needs the labels and the tags column already known.
AnkiFile importAsAnki(const std::string& text) {
    AnkiFile file;
    std::vector<std::string> labels;
    for (const std::string& line : split(text, '\n')) {
        // The text ends in a line break, for which split returns an extra empty part; it must not
        // count as a note.
        if (line.empty()) continue;
        // Every line that starts with # is taken as a header, wherever it stands, so the notes
        // given here must not begin with that character.
        if (line[0] == '#') {
            const std::size_t colon = line.find(':');
            file.headers[line.substr(1, colon - 1)] = line.substr(colon + 1);
            // "#columns:" has 9 characters; what follows them is the list of labels, such as
            // Front, Back and Tags.
            if (line.starts_with("#columns:")) labels = split(line.substr(9), '\t');
            continue;
        }
        const std::vector<std::string> columns = split(line, '\t');
        // Finds a column by its label, not by its position. A label that is absent, or a line too
        // short to reach its column, gives an empty field, as the rule above AnkiNote says.
        auto columnOf = [&](const std::string& field) -> std::string {
            for (std::size_t i = 0; i < labels.size(); ++i)
                if (labels[i] == field && i < columns.size()) return columns[i];
            return "";
        };
        // The header counts columns from 1 and the vector from 0, so 3 becomes index 2. A missing
        // header or a line without that column throws, which fails the test instead of passing
        // with empty tags.
        const std::size_t tagsColumn = std::stoul(file.headers.at("tags column")) - 1;
        file.notes.push_back({columnOf("Front"), columnOf("Back"), columns.at(tagsColumn)});
    }
    return file;
}

// The deck takes its name from the data file without the extension, in upper case though the
// argument is in lower case. Each side joins vocable and affix with a blank, and an empty affix
// leaves no blank behind. The status goes into the tags as level3 or level9.
TEST(AnkiExport, NotesLandInTheBasicNoteTypeWithFrontBackAndTags) {
    TempDirectory directory;
    directory.writeFile("GERMAN.DAT", recordBytes(3, "Haus", "das", "house", "the") +
                                          recordBytes(9, "R&D <x>", "", "research \"and\" development", "") +
                                          recordBytes(1, "M\x84" "dchen", "das", "girl", ""));
    const CommandResult result = runCommand({"export", "--format", "anki", "german.dat"});
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(result.output.starts_with("#separator:tab\n#html:true\n#notetype:Basic\n#deck:GERMAN\n"
                                          "#columns:Front\tBack\tTags\n#tags column:3\n"))
        << result.output;
    const AnkiFile file = importAsAnki(result.output);
    ASSERT_EQ(file.notes.size(), 3u);
    EXPECT_EQ(file.headers.at("notetype"), "Basic");
    EXPECT_EQ(file.notes[0].front, "Haus das");
    EXPECT_EQ(file.notes[0].back, "house the");
    EXPECT_EQ(file.notes[0].tags, "lingotraxer level3");
    EXPECT_EQ(file.notes[1].front, "R&amp;D &lt;x&gt;");
    // Quotes are written as references, so the field needs no quoting in the file and the simple
    // split above can read it.
    EXPECT_EQ(file.notes[1].back, "research &quot;and&quot; development");
    EXPECT_EQ(file.notes[1].tags, "lingotraxer level9");
    EXPECT_EQ(file.notes[2].front, "M\xC3\xA4" "dchen das");
    EXPECT_EQ(file.notes[2].back, "girl");

    // Read back, affix and vocable stay together in one field.
    directory.writeFile("notes.txt", result.output);
    // The way back is not lossless: the tags are dropped, so the statuses 3 and 9 come back as 1,
    // and "Haus das" becomes vocable 1 with an empty affix.
    ASSERT_EQ(runCommand({"import", "-q", "--into", "BACK.DAT", "notes.txt"}).status, 0);
    EXPECT_EQ(directory.readFile("BACK.DAT"), recordBytes(1, "Haus das", "", "house the", "") +
                                                  recordBytes(1, "R&D <x>", "", "research \"and\" development", "") +
                                                  recordBytes(1, "M\x84" "dchen das", "", "girl", ""));
}

// A field as it stands in an HTML note, and the UTF-8 text it must become.
struct HtmlCase {
    const char* html;
    const char* text;
};

// Tags, blanks and line ends between two words shrink to one blank, and those at either end
// vanish. Only brackets that start with "sound:" are removed, so "[x]" stays. Without a semicolon,
// "&amp" is decoded even directly before a letter, while "&rsquo" is left as it was typed.
TEST(HtmlFields, EveryNamedReferenceIsDecodedAndMarkupLeavesOneBlankBetweenWords) {
    const HtmlCase cases[] = {
        {"geht&rsquo;s", "geht\xE2\x80\x99s"},
        {"a&ndash;b&hellip;&euro;&alpha;&OElig;", "a\xE2\x80\x93" "b\xE2\x80\xA6\xE2\x82\xAC\xCE\xB1\xC5\x92"},
        {"&NotEqualTilde;", "\xE2\x89\x82\xCC\xB8"},              // two code points
        {"&amp;&lt;&gt;&quot;&apos;&szlig;", "&<>\"'\xC3\x9F"},
        {"&auml &ampx", "\xC3\xA4 &x"},                           // legacy names need no semicolon
        {"&bogus; &rsquo", "&bogus; &rsquo"},                     // unknown, or no legacy name
        {"&#8217;&#x2013;", "\xE2\x80\x99\xE2\x80\x93"},
        {"<div>laufen</div><div>rennen</div>", "laufen rennen"},
        {"  <b>laufen</b> <br> rennen\r\n", "laufen rennen"},
        {"a&nbsp;&nbsp;b", "a  b"},                               // no-break spaces are kept
        {"Haus [sound:haus.mp3]", "Haus"},
        {"[sound:a.mp3]<br>gehen[sound:b.ogg] [x]", "gehen [x]"},
    };
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(cli::htmlToText(c.html), c.text);
    }
}

struct TransliterationCase {
    const char* utf8;
    const char* codePage;  // nullptr: refused
};

// One character may become several: the ellipsis gives three full stops and the euro sign gives
// EUR. Characters with no replacement must still be reported as a fault.
TEST(Transliteration, ReplacesWhatTheCodePageLacksWhereTheLibraryKnowsAWay) {
    const TransliterationCase cases[] = {
        {"geht\xE2\x80\x99s", "geht's"},
        {"a\xE2\x80\x93" "b", "a-b"},
        {"\xE2\x80\xA6", "..."},
        {"\xC5\x93uvre", "oeuvre"},
        {"5 \xE2\x82\xAC", "5 EUR"},
        {"\xE2\x80\x9E" "ja\xE2\x80\x9C", ",,ja\""},
        {"M\xC3\xA4" "dchen", "M\x84" "dchen"},  // what the code page has stays itself
        {"\xE6\x97\xA5", nullptr},                // no transliteration: refused
        {"x\xC2\x9B" "y", nullptr},               // a C1 control is no character to replace
    };
    for (const TransliterationCase& c : cases) {
        SCOPED_TRACE(c.utf8);
        // Each text is converted twice, without and with replacement, so that the strict result
        // can serve as the measure for the flag checked below.
        const cli::CodePageText strict = cli::toCodePage(c.utf8);
        const cli::CodePageText replaced = cli::toCodePage(c.utf8, true);
        // For a refused text only the presence of a fault is checked, not its wording.
        if (c.codePage == nullptr) {
            EXPECT_NE(replaced.fault, "");
            continue;
        }
        EXPECT_EQ(replaced.fault, "");
        EXPECT_EQ(replaced.text, c.codePage);
        // The flag must be set exactly when the strict conversion fails. For the euro sign strict
        // fails and the flag is true; for the a-umlaut, which the code page has, strict succeeds
        // and the flag must stay false.
        EXPECT_EQ(replaced.transliterated, !strict.fault.empty());
    }
}

// One import into an empty directory with the bytes and messages it must leave.
struct ImportCase {
    const char* name;
    std::vector<std::string> options;
    std::string input;
    std::string records;  // the data file's bytes afterwards
    // Holds only what comes before the closing message, which the test appends itself.
    std::string error;    // standard error
};

TEST(VocableImport, RealListsComeInAsTheirTextSays) {
    const std::string done = "imported 1 vocables into VOCABLE.DAT (now 1)\n";
    const ImportCase cases[] = {
        {"entities", {}, "#html:true\n&Auml;rger\t&szlig;&amp;&eacute;\n", recordBytes(1, "\x8Erger", "", "\xE1&\x82", ""),
         ""},
        {"a CR LF inside quotes is one blank", {"--format", "csv"}, "#html:true\n\"gro\xC3\x9F\r\nartig\",great\r\n",
         recordBytes(1, "gro\xE1 artig", "", "great", ""), ""},
        {"markup and sound", {}, "#html:true\n<div>laufen</div><div>rennen</div> [sound:l.mp3]\trun\n",
         recordBytes(1, "laufen rennen", "", "run", ""), ""},
        {"an unknown header is a warning", {}, "#separator:tab\n#colour:blue\nHaus\thouse\n",
         recordBytes(1, "Haus", "", "house", ""), "in.txt:2: warning: unknown header line \"#colour:blue\" ignored\n"},
        {"transliterated", {"--transliterate"}, "geht\xE2\x80\x99s\t\xC5\x93uvre \xE2\x80\x93 5 \xE2\x82\xAC\n",
         recordBytes(1, "geht's", "", "oeuvre - 5 EUR", ""), "lingotraxer: in.txt: 1 line changed by transliteration\n"},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case keeps the record count at 1; a shared one would append to
        // the records of the case before.
        TempDirectory directory;
        directory.writeFile("in.txt", c.input);
        std::vector<std::string> arguments = {"import"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("in.txt");
        const CommandResult result = runCommand(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.error, c.error + done);
        EXPECT_EQ(directory.readFile("VOCABLE.DAT"), c.records);
    }
}

// Allowing replacements does not relax the rule for characters that have none: the line is refused
// as usual, and no data file is created.
TEST(VocableImport, ACharacterWithoutTransliterationIsStillRefused) {
    TempDirectory directory;
    directory.writeFile("in.txt", "\xE6\x97\xA5\tday\n");
    const CommandResult result = runCommand({"import", "--transliterate", "in.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.error,
              "in.txt:1: vocable 1: \"\xE6\x97\xA5\" (U+65E5) is not in code page 437\n"
              "lingotraxer: in.txt: 1 faulty line, nothing imported\n");
    EXPECT_FALSE(directory.exists("VOCABLE.DAT"));
}

// Faulty lines keep their numbers in the list although they are skipped. Two good lines join the
// one old record, hence "now 3". Skipping counts as success only if something is left to import,
// which the second half checks.
TEST(VocableImport, SkipInvalidImportsTheGoodLinesAndListsTheOthers) {
    TempDirectory directory;
    const std::string before = recordBytes(2, "alt", "", "old", "");
    directory.writeFile("VOCABLE.DAT", before);
    directory.writeFile("in.tsv",
                        "Haus\thouse\n"
                        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\tthirty-one\n"
                        "Baum\ttree\n"
                        "a\tb\tc\n");
    const CommandResult result = runCommand({"import", "--skip-invalid", "in.tsv"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.error,
              "in.tsv:2: vocable 1 is longer than 30 characters\n"
              "in.tsv:4: 3 fields, but 2, 4 or 5 are read\n"
              "lingotraxer: in.tsv: 2 faulty lines skipped, 2 vocables imported\n"
              "imported 2 vocables into VOCABLE.DAT (now 3)\n");
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"),
              before + recordBytes(1, "Haus", "", "house", "") + recordBytes(1, "Baum", "", "tree", ""));

    // The single line is faulty, so nothing remains: the status is 1 and the message is the same
    // as without --skip-invalid.
    directory.writeFile("bad.tsv", "a\tb\tc\n");
    const CommandResult nothing = runCommand({"import", "--skip-invalid", "bad.tsv"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.error,
              "bad.tsv:1: 3 fields, but 2, 4 or 5 are read\n"
              "lingotraxer: bad.tsv: 1 faulty line, nothing imported\n");
}

// Unlike the import, which refuses to go beyond 32767 records, the export reads on and only warns,
// with status 0. The last two rows are checked because they lie on either side of that limit.
TEST(VocableExport, AFileBeyondTheLastRecordNumberIsExportedWholeWithAWarning) {
    TempDirectory directory;
    std::string bytes;
    for (int k = 1; k <= 32768; ++k) bytes += recordBytes(1, "w" + std::to_string(k), "", "v", "");
    directory.writeFile("BIG.DAT", bytes);
    const CommandResult result = runCommand({"export", "BIG.DAT"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.output.ends_with("w32767\t\tv\t\nw32768\t\tv\t\n"));
    EXPECT_EQ(result.error, "lingotraxer: BIG.DAT: 32768 vocables exported; the trainer reaches only the first 32767\n");
}

// On POSIX systems a write beyond the file size limit raises SIGXFSZ, which by default ends the
// process. Status 1 with an ordinary message shows that the command outlived it.
TEST(VocableExport, AFileSizeLimitIsADiskFullNotADeath) {
    TempDirectory directory;
    std::string bytes;
    for (int k = 1; k <= 200; ++k) bytes += recordBytes(1, "word" + std::to_string(k), "", "Wort", "");
    directory.writeFile("VOCABLE.DAT", bytes);
    CommandOptions options;
    // The 200 rows alone come to 2892 bytes, so the output is certain to cross this limit partway.
    options.fileSizeLimit = 1000;
    options.outputPath = (directory.path() / "out.tsv").string();
    const CommandResult result = runCommand({"export"}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.error, "lingotraxer: standard output: Disk full\n");
}

struct PathCase {
    std::vector<std::string> arguments;
    int status;
    const char* error;  // standard error
};

// A file name of more than eight characters is refused with status 2 and a corrected suggestion,
// while a directory that is not found gives status 1. The capital L in Lessons must not match
// lessons, so this needs a file system that distinguishes case.
TEST(CommandLinePaths, DirectoriesAreTakenAsGivenAndOnlyTheFileNameFollowsTheRules) {
    TempDirectory directory;
    // The dot in v1.2 matters: the rules for extensions must look only at the part after the last
    // slash.
    std::filesystem::create_directories(directory.path() / "lessons" / "v1.2");
    directory.writeFile("lessons/v1.2/a.dat", recordBytes(1, "Haus", "", "house", ""));
    directory.writeFile("W.DAT", recordBytes(1, "Baum", "", "tree", ""));
    directory.writeFile("in.tsv", "Weg\tway\n");
    const PathCase cases[] = {
        {{"export", "./W.DAT"}, 0, ""},
        {{"export", "lessons/v1.2/a.dat"}, 0, ""},
        {{"export", "lessons/../W.DAT"}, 0, ""},
        {{"import", "--into", "lessons/v1.2/NEW.DAT", "in.tsv"}, 0,
         "imported 1 vocables into lessons/v1.2/NEW.DAT (now 1)\n"},
        {{"export", "lessons/v1.2/verylongname.dat"}, 2,
         "lingotraxer: lessons/v1.2/verylongname.dat: File name has been corrected to <lessons/v1.2/VERYLONG.DAT>; "
         "give that name to use it\n"},
        {{"export", "Lessons/v1.2/a.dat"}, 1, "lingotraxer: Lessons/v1.2/a.dat: Path not found\n"},
        {{"export", "lessons/v1.3/a.dat"}, 1, "lingotraxer: lessons/v1.3/a.dat: Path not found\n"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const CommandResult result = runCommand(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.error, c.error);
    }
    EXPECT_EQ(directory.readFile("lessons/v1.2/NEW.DAT"), recordBytes(1, "Weg", "", "way", ""));
    // The corrected name is merely suggested; no file may be created under it.
    EXPECT_FALSE(directory.exists("lessons/v1.2/VERYLONG.DAT"));
}

}  // namespace
