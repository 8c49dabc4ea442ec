// Outside text in messages: control characters of arguments, file names and
// imported fields reach standard error only as visible escapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_run.h"
#include "platform/visible_text.h"
#include "support/program_run.h"

namespace {

using cli_test::CommandResult;
using cli_test::runCommand;
using testing_support::TempDirectory;

TEST(VisibleText, ControlCharactersBecomeEscapesAndTextStays) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x1b]0;pwned\a", "\\e]0;pwned\\x07"},
        {"a\tb\r\n", "a\\tb\\r\\n"},
        {"\x7f\xc2\x9b" "2J", "\\x7f\\u009b2J"},
        {"\x9b\xff", "\\x9b\\xff"},                     // bytes that are no UTF-8
        {"\xc0\x9b", "\\xc0\\x9b"},                     // an overlong form
        {"Stra\xc3\x9f" "e \xe2\x82\xac C:\\DATA", "Stra\xc3\x9f" "e \xe2\x82\xac C:\\DATA"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(platform::visibleText(text), shown);
}

// True when the text holds no C0 control but the line end, and no DEL or C1 control,
// neither as UTF-8 nor as a raw byte.
bool showsNoControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f) return false;
        if (byte >= 0x80 && byte < 0xc2) return false;  // a stray continuation byte, such as 0x9b
        if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0) return false;
        if (byte >= 0xc2) while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xc0) == 0x80) ++i;
    }
    return true;
}

struct QuotingCase {
    const char* message;
    std::vector<std::string> arguments;
    std::string shown;  // the escapes the message shows
};

TEST(VisibleText, EveryMessageThatQuotesOutsideTextShowsItsControlsVisibly) {
    const std::string attack = "\x1b]0;pwned\a";
    const std::string c1 = "\xc2\x9b" "2J";
    TempDirectory directory;
    directory.writeFile("status.tsv", "a\tb\tc\td\t" + attack + "\n");
    directory.writeFile("field.tsv", "x" + c1 + "\ty\n");
    directory.writeFile("separator.tsv", "#separator:" + attack + "\nx\ty\n");
    directory.writeFile("header.tsv", "#" + attack + ":1\nx\ty\n");
    const QuotingCase cases[] = {
        {"unknown option", {"--" + attack}, "\\e]0;pwned\\x07"},
        {"unknown short option", {"-" + c1}, "\\u009b2J"},
        {"unknown format", {"export", "--format", attack}, "\\e]0;pwned\\x07"},
        {"surplus argument", {"A.DAT", attack}, "\\e]0;pwned\\x07"},
        {"refused data file name", {"export", attack + ".dat"}, "\\e]0;pwned\\x07"},
        {"corrected data file name", {"export", "x" + c1 + "verylong.dat"}, "\\u009b2J"},
        {"missing directory", {"export", attack + "/X.DAT"}, "\\e]0;pwned\\x07"},
        {"missing input", {"import", attack + ".tsv"}, "\\e]0;pwned\\x07"},
        {"status field", {"import", "status.tsv"}, "\\e]0;pwned\\x07"},
        {"C1 in a field", {"import", "field.tsv"}, "\"\\u009b\" (U+009B)"},
        {"separator header", {"import", "separator.tsv"}, "\\e]0;pwned\\x07"},
        {"unknown header", {"import", "--into", "H.DAT", "header.tsv"}, "\\e]0;pwned\\x07"},
    };
    for (const QuotingCase& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandResult result = runCommand(c.arguments);
        EXPECT_TRUE(showsNoControl(result.error)) << result.error;
        EXPECT_NE(result.error.find(c.shown), std::string::npos) << result.error;
    }
}

}  // namespace
