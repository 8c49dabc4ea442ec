// The voices of --speak and LINGOTRAXER_SPEAK on the real binary: accepted settings
// get as far as the terminal (which these tests do not give), wrong ones end with
// status 2 before it; and the voices command lists names that --speak takes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_run.h"
#include "support/program_run.h"

namespace {

using cli_test::CommandResult;
using cli_test::runCommand;

// This message, with status 1, is how the tests recognise accepted voices: the command got past
// the check of its settings and stopped only at the missing terminal.
const char* const NO_TERMINAL = "lingotraxer: standard input and output must be a terminal";
// Goes between the name of the option or variable and the quoted value, hence the space at both
// ends.
const char* const FORMAT = " needs two voices as VOICE1,VOICE2 (\"-\" for a language not spoken), not ";

// Sets an environment variable (or unsets it, for nullopt) while it lives.
class Environment {
public:
    // The old value is copied before setenv runs, since the pointer from getenv may not survive
    // the change. Passing nullopt removes the variable, which is different from setting it to an
    // empty string.
    Environment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~Environment() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable was not set before, which tells the destructor to unset it rather
    // than leave an empty value.
    std::optional<std::string> old_;
};

// A text without a line end is returned whole, because substr takes npos as "to the end".
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

struct SpeakCase {
    std::vector<std::string> arguments;
    // With nullopt the variable is removed, so a setting in the tester's own environment cannot
    // change the result.
    std::optional<std::string> variable;  // LINGOTRAXER_SPEAK
    int status;
    std::string message;  // the first line on standard error
};

TEST(SpeechOption, VoicesFromTheOptionOrTheVariableAreCheckedBeforeTheTerminal) {
    // An empty variable counts as no setting, and "-,-" is valid although neither language is
    // spoken. The control character in "x\x01y" must appear in the message as a readable escape.
    // In the last two rows the option alone decides: a wrong variable behind a good option is not
    // even reported, and a good variable does not rescue a wrong option.
    const SpeakCase cases[] = {
        {{"--speak", "de,en"}, std::nullopt, 1, NO_TERMINAL},
        {{"--speak=-,en-gb"}, std::nullopt, 1, NO_TERMINAL},
        {{"--speak", "fr,-"}, std::nullopt, 1, NO_TERMINAL},
        {{"--speak", "-,-"}, std::nullopt, 1, NO_TERMINAL},
        {{"--speak", "xx,en"}, std::nullopt, 2, "lingotraxer: no voice \"xx\" (see lingotraxer voices)"},
        {{"--speak", "de,yy"}, std::nullopt, 2, "lingotraxer: no voice \"yy\" (see lingotraxer voices)"},
        {{"--speak", "x\x01y,en"}, std::nullopt, 2, "lingotraxer: no voice \"x\\x01y\" (see lingotraxer voices)"},
        {{"--speak", "de"}, std::nullopt, 2, std::string("lingotraxer: --speak") + FORMAT + "\"de\""},
        {{"--speak", "de,en,fr"}, std::nullopt, 2, std::string("lingotraxer: --speak") + FORMAT + "\"de,en,fr\""},
        {{"--speak", ",en"}, std::nullopt, 2, std::string("lingotraxer: --speak") + FORMAT + "\",en\""},
        {{"--speak"}, std::nullopt, 2, "lingotraxer: option '--speak' needs a value"},
        {{}, "de,en", 1, NO_TERMINAL},
        {{}, "", 1, NO_TERMINAL},
        {{}, "zz,en", 2, "lingotraxer: no voice \"zz\" (see lingotraxer voices)"},
        {{}, "de", 2, std::string("lingotraxer: LINGOTRAXER_SPEAK") + FORMAT + "\"de\""},
        {{"--speak", "de,en"}, "zz,en", 1, NO_TERMINAL},  // the option wins
        {{"--speak", "zz,en"}, "de,en", 2, "lingotraxer: no voice \"zz\" (see lingotraxer voices)"},
    };
    testing_support::TempDirectory directory;
    for (const SpeakCase& c : cases) {
        SCOPED_TRACE(c.message + " for " + (c.arguments.empty() ? "" : c.arguments.back()) + " / " +
                     c.variable.value_or("(unset)"));
        // The object needs a name to last until the end of this pass; an unnamed one would be
        // destroyed at once, before the command starts. The command inherits the variable from the
        // test process.
        const Environment variable("LINGOTRAXER_SPEAK", c.variable);
        const CommandResult result = runCommand(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(firstLine(result.error), c.message);
    }
}

TEST(SpeechOption, SpeechDataThatCannotBeLoadedIsReportedAsAMissingVoice) {
    testing_support::TempDirectory directory;  // holds no espeak-ng data
    const Environment data("ESPEAK_DATA_PATH", directory.path().string());
    // The voice "de" is accepted in the test above, so its refusal here comes from the missing
    // data alone.
    const CommandResult trainer = runCommand({"--speak", "de,en"});
    EXPECT_EQ(trainer.status, 2);
    EXPECT_EQ(firstLine(trainer.error), "lingotraxer: no voice \"de\" (see lingotraxer voices)");
    const CommandResult voices = runCommand({"voices"});
    // The list itself is what was asked for here, so its failure ends with 1, not with the 2 of a
    // wrong setting.
    EXPECT_EQ(voices.status, 1);
    EXPECT_EQ(voices.output, "");
}

TEST(SpeechOption, VoicesListsOneVoiceALineWithANameThatSpeakTakes) {
    const CommandResult result = runCommand({"voices"});
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.error, "");
    std::istringstream lines(result.output);
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name, language, gender, more;
        ASSERT_TRUE(std::getline(fields, name, '\t') && std::getline(fields, language, '\t') &&
                    std::getline(fields, gender, '\t'))
            << line;
        // A fourth field would mean a tab inside a name or language, which would shift the
        // columns.
        EXPECT_FALSE(std::getline(fields, more, '\t')) << line;
        EXPECT_TRUE(gender == "male" || gender == "female" || gender == "-") << line;
        names.push_back(name);
    }
    EXPECT_NE(result.output.find("de\tGerman\t"), std::string::npos);
    EXPECT_NE(result.output.find("en-gb\tEnglish (Great Britain)\t"), std::string::npos);
    // Three names at least make the first, the middle and the last different entries: for a size
    // of 3 the indexes are 0, 1 and 2.
    ASSERT_GE(names.size(), 3u);
    for (const std::string& name : {names.front(), names[names.size() / 2], names.back()}) {
        SCOPED_TRACE(name);
        // The hyphen leaves the second language unspoken, so the outcome depends on the listed
        // name alone. It also requires that a name holds no comma, which would split the setting
        // into three parts.
        EXPECT_EQ(firstLine(runCommand({"--speak", name + ",-"}).error), NO_TERMINAL);
    }
}

}  // namespace
