// The real program on a terminal: a search for a word with an umlaut typed as
// UTF-8, the hits paged with PgDn, End and Home, and the list printed to
// PRINTER.TXT as UTF-8 text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/program_steps.h"
#include "e2e/terminal_session.h"
#include "support/program_run.h"

namespace {

using e2e::TerminalSession;

constexpr int VOCABLES = 50;
// Must stay below VOCABLES, so that ten records are left over which the search has to pass by.
constexpr int HITS = 40;  // "M\x84dchen<k>" for k up to 40, "Junge<k>" after

// A file that can't be opened gives an empty string, so a missing printout fails the comparison
// instead of throwing.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The umlaut is a parameter because the same word is needed in two encodings: byte 0x84 in the
// data file, UTF-8 on the screen and in the printout. k = 40 gives the last "M...dchen40", k = 41
// the first "Junge41".
std::string vocable1Of(int k, const char* umlaut) {
    return (k <= HITS ? std::string("M") + umlaut + "dchen" : std::string("Junge")) + std::to_string(k);
}

void writeFixture(const std::filesystem::path& directory) {
    std::string bytes;
    for (int k = 1; k <= VOCABLES; ++k)
        bytes += testing_support::recordBytes(k % 9 + 1, vocable1Of(k, "\x84"), "", "word" + std::to_string(k), "");
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // when the function returns.
    std::ofstream(directory / "VOCABLE.DAT", std::ios::binary) << bytes;
}

// The line glyphs take three bytes each in UTF-8, so the string constructor that repeats one char
// can't build such a row.
std::string repeated(const char* glyph, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += glyph;
    return out;
}

// A text padded with blanks to a width counted in characters.
std::string padded(const std::string& utf8, int characters) {
    // Counts each byte that doesn't continue a UTF-8 character (10xxxxxx). "Mädchen1" has 9 bytes
    // but 8 characters, so a width of 30 adds 22 blanks.
    int count = 0;
    for (unsigned char byte : utf8)
        if ((byte & 0xC0) != 0x80) ++count;
    // The text must not be wider than the width asked for: a negative difference would turn into a
    // huge count in the cast.
    return utf8 + std::string(static_cast<std::size_t>(characters - count), ' ');
}

std::string expectedPrintout() {
    std::string text = repeated("\u2550", 79) + "\n" + "                    LIST of the selected " +
                       std::to_string(HITS) + " VOCABLES\n" + repeated("\u2500", 79) + "\n" +
                       "  Vocable Language 1            Vocable Language 2             [Status]  # \n" +
                       repeated("\u2500", 79) + "\n";
    // The hits are the first records of the file, so k serves as list number and as input of the
    // status formula: k = 1 prints "[ 2 ] Nr.1", k = 9 prints "[ 1 ] Nr.9".
    for (int k = 1; k <= HITS; ++k)
        text += "  " + padded(vocable1Of(k, "\u00e4"), 30) + " " + padded("word" + std::to_string(k), 30) + " [ " +
                std::to_string(k % 9 + 1) + " ] Nr." + std::to_string(k) + "\n";
    return text + repeated("\u2550", 79) + "\n";
}

TEST(TerminalListing, SearchWithAnUmlautBrowseAndPrintAsUtf8) {
    TerminalSession terminal;
    // The session supplies the directory, so the fixture can only follow its construction; it is
    // in place before reachMainMenu sends the first key.
    writeFixture(terminal.directory());
    e2e::reachMainMenu(terminal);
    if (HasFatalFailure()) return;

    terminal.send("4");
    ASSERT_TRUE(terminal.waitForText(10, 10, " Vocable search in LANGUAGE   >1<  or  >2<  .... : "));
    terminal.send("1");
    ASSERT_TRUE(terminal.waitForText(12, 10, " What to look for ..... >"));
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "dc" of "dchen" would belong to it.
    terminal.send("m\xc3\xa4" "dchen\r");
    ASSERT_TRUE(terminal.waitForText(12, 35, "M\u00e4DCHEN<")) << "only a to z are upper-cased";
    terminal.send("i");
    ASSERT_TRUE(terminal.waitForText(1, 24, " LIST of the 40 selected VOCABLES "));
    ASSERT_TRUE(terminal.waitForText(3, 2, padded("M\u00e4dchen1", 30)));
    terminal.settle();
    EXPECT_TRUE(terminal.coloured(3, 2, 30, 15, 1));

    terminal.send("\x1b[6~");  // PgDn
    // Rows 3 to 20 hold 18 entries and PgDn moves on by 17, so 18 to 35 are shown.
    ASSERT_TRUE(terminal.waitForText(3, 2, "M\u00e4dchen18 "));
    EXPECT_TRUE(terminal.waitForText(20, 2, "M\u00e4dchen35 "));
    EXPECT_TRUE(terminal.waitForText(23, 2, std::string(78, ' ')));
    terminal.send("\x1b[H");  // Home
    // The blank after the 1 matters: without it the "Mädchen18" still standing in this row would
    // match before the list is redrawn.
    ASSERT_TRUE(terminal.waitForText(3, 2, "M\u00e4dchen1 "));
    terminal.settle();
    EXPECT_TRUE(terminal.coloured(23, 2, 78, 15, 2));
    terminal.send("\x1b[F");  // End
    // The last page is a full one: 23 in row 3 puts 40, the last hit, in row 20.
    ASSERT_TRUE(terminal.waitForText(3, 2, "M\u00e4dchen23 "));
    EXPECT_TRUE(terminal.waitForText(23, 2, " " + std::string(32, '*') + " End of List " + std::string(31, '*') + " "));
    terminal.settle();
    EXPECT_TRUE(terminal.coloured(23, 2, 78, 10, 0));

    terminal.send(" ");
    ASSERT_TRUE(terminal.waitForText(22, 2, " *********  Listing done !  ***********  Continue with any key !  *********** "));
    terminal.send(" ");
    ASSERT_TRUE(terminal.waitForText(22, 24, " OUTPUT LIST to PRINTER (Yes/No)"));
    terminal.send("y");
    ASSERT_TRUE(terminal.waitForText(23, 13, " Print also additional vocable fields  (Yes/No)"));
    terminal.send("n");
    ASSERT_TRUE(terminal.waitForText(23, 9, " Switch PRINTER ON and PRESS any KEY !   [<Q> to QUIT]"));
    terminal.send(" ");
    ASSERT_TRUE(terminal.waitForText(22, 32, " END of PRINTING ! "));
    ASSERT_TRUE(terminal.waitForText(23, 15, " OUTPUT selected VOCABLES into NEW FILE (Yes/No) ?"));
    // Compared only once the next question is up, as an earlier look could find the printout half
    // written.
    EXPECT_EQ(fileBytes(terminal.directory() / "PRINTER.TXT"), expectedPrintout());

    terminal.send("n");
    ASSERT_TRUE(terminal.waitForText(23, 2, " *********** End of Procedure ********** Continue with any key ! *********** "));
    terminal.send(" ");
    ASSERT_TRUE(terminal.waitForText(24, 22, " Do another search:   (Yes/No)  ?     "));
    terminal.send("n");
    ASSERT_TRUE(terminal.waitForText(22, 30, e2e::PROMPT));
}

}  // namespace
