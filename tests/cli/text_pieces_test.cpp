// A text read in pieces from its file gives the same header, line numbers, fields
// and faults as the whole text held at once, wherever a piece ends: inside a quoted
// line break, between CR and LF, in a long header line, in a run of empty lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/text_table.h"
#include "platform/command_io.h"
#include "support/program_run.h"

namespace {

using testing_support::TempDirectory;

// The size of the pieces the reader takes from a file.
constexpr long PIECE = 1 << 16;

struct ReadText {
    char separator = 0;
    bool html = false;
    long firstDataLine = 0;
    long dataLines = 0;
    std::vector<std::string> lines;  // number, fields and fault of every line given
};

ReadText readAll(cli::TextReader& reader) {
    ReadText read{reader.header().separator, reader.header().html, reader.firstDataLine(), reader.dataLines(), {}};
    for (const cli::TextLine& warning : reader.header().warnings) read.lines.push_back("warning " + warning.fault);
    cli::TextLine line;
    while (reader.next(line)) {
        std::string shown = std::to_string(line.number) + " [" + line.fault + "]";
        for (const std::string& field : line.fields) shown += " <" + field + ">";
        read.lines.push_back(shown);
    }
    return read;
}

void expectSame(const ReadText& whole, const ReadText& pieces) {
    EXPECT_EQ(pieces.separator, whole.separator);
    EXPECT_EQ(pieces.html, whole.html);
    EXPECT_EQ(pieces.firstDataLine, whole.firstDataLine);
    EXPECT_EQ(pieces.dataLines, whole.dataLines);
    EXPECT_EQ(pieces.lines, whole.lines);
}

TEST(TextPieces, AFileReadInPiecesReadsAsTheWholeText) {
    struct Case {
        const char* what;
        std::string head;  // before the filler line
        std::string tail;  // its first bytes end the first piece
    };
    const Case cases[] = {
        {"a quoted line break", "", "\"quo\nted\"\tx\r\nnext\tline\n"},
        {"CR LF", "", "\r\nnext\tline\r\nlast\tline"},
        {"a CR that ends the text", "", "x\r"},
        {"a quote never closed", "", "\"never\nclosed\tx\n"},
        {"empty lines", "", std::string(5, '\n') + "a\tb\n" + std::string(PIECE + 10, '\n') + "c\td"},
        {"text after a closing quote", "", "\"a\"b\tc\nd\te\n"},
        {"a long header line", "\xEF\xBB\xBF#separator:comma\n#" + std::string(PIECE, 'c') + "\n#html:true\n#odd:1\n",
         "a,<b>b</b>\n"},
        {"nothing after the header", "#separator:tab\n#" + std::string(PIECE, 'c'), ""},
        {"an unknown separator", "#separator:none\n", "a\tb\n"},
    };
    TempDirectory directory;
    for (const Case& c : cases) {
        for (long shift = -2; shift <= 2; ++shift) {
            SCOPED_TRACE(std::string(c.what) + ", shift " + std::to_string(shift));
            const long filler = std::max(0L, PIECE + shift - static_cast<long>(c.head.size()) - 3);
            const std::string text = c.head + std::string(static_cast<std::size_t>(filler), 'p') + "\tq\n" + c.tail;
            directory.writeFile("in.txt", text);
            cli::TextReader whole(text, '\t');
            const platform::FilePieces file = platform::textFilePieces((directory.path() / "in.txt").string());
            cli::TextReader pieces(file, '\t', "in.txt");
            expectSame(readAll(whole), readAll(pieces));
        }
    }
}

}  // namespace
