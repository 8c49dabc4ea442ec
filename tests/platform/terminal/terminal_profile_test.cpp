// The profile read from real terminfo descriptions: what the keypad's keys decode
// to, and how the cursor's shape is put back on leaving.
#include "platform/terminal/terminal_profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::KeyDecoder;
using platform::TerminalProfile;

// Sets TERM for the lifetime of the object and puts the old value back.
class TermVariable {
public:
    explicit TermVariable(const char* name) {
        const char* old = std::getenv("TERM");
        if (old != nullptr) saved_ = old;
        ::setenv("TERM", name, 1);
    }
    ~TermVariable() {
        if (saved_) ::setenv("TERM", saved_->c_str(), 1);
        else ::unsetenv("TERM");
    }
    TermVariable(const TermVariable&) = delete;
    TermVariable& operator=(const TermVariable&) = delete;

private:
    std::optional<std::string> saved_;
};

std::optional<TerminalProfile> profileOf(const char* term) {
    TermVariable variable(term);
    std::string problem;
    return platform::loadTerminalProfile(STDERR_FILENO, problem);
}

// Every key text the bytes decode to on the terminal, once the input has settled.
std::vector<std::string> keysOn(const TerminalProfile& profile, const std::string& bytes) {
    KeyDecoder decoder(profile.keys);
    decoder.feed(bytes);
    std::vector<std::string> keys;
    while (auto key = decoder.next(true)) keys.push_back(key->text);
    return keys;
}

TEST(TerminalProfile, KeypadDigitsInApplicationModeAreDigitsOnEveryTerminal) {
    // The program turns the keypad's application mode on; its corner keys 7, 9, 1
    // and 3 then send the sequences terminfo names ka1, ka3, kc1 and kc3.
    for (const char* term : {"xterm", "xterm-256color", "rxvt", "screen-256color"}) {
        const std::optional<TerminalProfile> profile = profileOf(term);
        ASSERT_TRUE(profile.has_value()) << term;
        EXPECT_EQ(keysOn(*profile, "\x1bOw\x1bOy\x1bOq\x1bOs\x1bOu\x1bOp"),
                  (std::vector<std::string>{"7", "9", "1", "3", "5", "0"}))
            << term;
        EXPECT_EQ(keysOn(*profile, "\x1bOH\x1bOF"),
                  (std::vector<std::string>{platform::extendedKeyText(71), platform::extendedKeyText(79)}))
            << term;
    }
}

TEST(TerminalProfile, LeavingPutsTheCursorBackToTheUsersOwnShape) {
    // DECSCUSR 0 is the shape the user has set up; 2 would force a steady block.
    for (const char* term : {"xterm-256color", "tmux-256color", "xterm"}) {
        const std::optional<TerminalProfile> profile = profileOf(term);
        ASSERT_TRUE(profile.has_value()) << term;
        EXPECT_NE(profile->leave.find("\x1b[0 q"), std::string::npos) << term;
        EXPECT_EQ(profile->leave.find("\x1b[2 q"), std::string::npos) << term;
    }
}

TEST(TerminalProfile, BracketedPasteIsOnWhileRunningAndOffOnEveryWayOut) {
    // The leaving bytes are the ones the signal handlers send too.
    for (const char* term : {"xterm-256color", "tmux-256color", "rxvt"}) {
        const std::optional<TerminalProfile> profile = profileOf(term);
        ASSERT_TRUE(profile.has_value()) << term;
        EXPECT_NE(profile->enter.find("\x1b[?2004h"), std::string::npos) << term;
        EXPECT_NE(profile->leave.find("\x1b[?2004l"), std::string::npos) << term;
    }
}

}  // namespace
