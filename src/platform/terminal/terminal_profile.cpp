// The terminal's description through ncurses' terminfo functions. Nothing else in
// the program reads terminfo; the rest of the terminal host uses the profile.
#include "platform/terminal/terminal_profile.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// After the standard headers: term.h defines macros with common names.
#include <term.h>

#include "platform/visible_text.h"

namespace platform {

namespace {

// Removes terminfo padding ("$<5>"), which only a slow serial line needs.
std::string withoutPadding(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A string capability as terminfo has it, "" when the terminal has none.
std::string rawCapability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
    return value;
}

std::string capability(const char* name) { return withoutPadding(rawCapability(name)); }

std::string withParameters(const std::string& raw, int first, int second = 0) {
    if (raw.empty()) return "";
    const char* text = tiparm(raw.c_str(), first, second);
    return text == nullptr ? "" : withoutPadding(text);
}

bool flag(const char* name) { return tigetflag(name) > 0; }

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

std::string directColour(int introducer, Rgb colour) {
    return "\x1b[" + std::to_string(introducer) + ";2;" + std::to_string(colour.red) + ";" +
           std::to_string(colour.green) + ";" + std::to_string(colour.blue) + "m";
}

// The capabilities that make up the look of a cell.
struct LookCapabilities {
    std::string reset = capability("sgr0").empty() ? "\x1b[m" : capability("sgr0");
    std::string bold = capability("bold");
    std::string blink = capability("blink");
    std::string reverse = capability("rev");
    std::string setaf = rawCapability("setaf");
    std::string setab = rawCapability("setab");
};

// The look of one attribute, in parts and whole from a reset.
AttributeLook lookOf(const LookCapabilities& look, std::uint8_t attribute, ColourDepth depth) {
    const CellStyle style = styleOf(attribute, depth);
    AttributeLook out;
    if (style.bold) out.bold = look.bold;
    if (style.blink) out.blink = look.blink;
    if (style.reverse) out.reverse = look.reverse;
    if (style.foreground >= 0) out.foreground = withParameters(look.setaf, style.foreground);
    if (style.background >= 0) out.background = withParameters(look.setab, style.background);
    if (depth == ColourDepth::DIRECT) {
        out.foreground = directColour(38, style.foregroundRgb);
        out.background = directColour(48, style.backgroundRgb);
    }
    out.whole = mergeSgr(look.reset + out.bold + out.blink + out.reverse + out.foreground + out.background);
    return out;
}

// The strings of a parameterised capability, made once for each number and kept in
// a table by number: a paint asks for one at nearly every cell it moves to.
class MadeStrings {
public:
    template <typename Make>
    const std::string& at(std::size_t index, Make make) {
        if (index >= made_.size()) made_.resize(index + 1);
        std::optional<std::string>& text = made_[index];
        if (!text) text = make();
        return *text;
    }

private:
    std::vector<std::optional<std::string>> made_;
};

// A capability with one number, as a function that makes each string once; empty
// when the terminal has none.
std::function<std::string(int)> withNumber(const char* name) {
    const std::string raw = rawCapability(name);
    if (raw.empty()) return {};
    auto made = std::make_shared<MadeStrings>();
    return [raw, made](int number) {
        if (number < 0) return withParameters(raw, number);
        return made->at(static_cast<std::size_t>(number), [&] { return withParameters(raw, number); });
    };
}

// The cursor address of a cell, made once for each cell.
std::function<std::string(int, int)> cursorAddress(const std::string& cup) {
    auto made = std::make_shared<std::vector<MadeStrings>>();
    return [cup, made](int row, int column) {
        if (row < 1 || column < 1) return withParameters(cup, row - 1, column - 1);
        const auto rowIndex = static_cast<std::size_t>(row);
        if (rowIndex >= made->size()) made->resize(rowIndex + 1);
        return (*made)[rowIndex].at(static_cast<std::size_t>(column),
                                    [&] { return withParameters(cup, row - 1, column - 1); });
    };
}

// Erasing in the look's background, where the terminal has it (bce).
void setErasing(TerminalProfile& profile, const std::string& clear) {
    if (!flag("bce")) return;
    profile.clearInLook = clear;
    profile.clearToLineEnd = capability("el");
    profile.eraseCharacters = withNumber("ech");
}

ColourDepth depthOfTerminal() {
    const bool canSetColours = !rawCapability("setaf").empty() && !rawCapability("setab").empty();
    if (!canSetColours) return ColourDepth::NONE;
    return colourDepthOf(tigetnum("colors"), flag("RGB"), environment("COLORTERM"));
}

// Cursor shapes: the description's own, the Linux console's, or DECSCUSR.
void setCursorShapes(TerminalProfile& profile, bool linuxConsole, std::string& restoreShape) {
    const std::string ss = rawCapability("Ss");
    if (!ss.empty()) {
        profile.blockCursor = withParameters(ss, 1);
        profile.underlineCursor = withParameters(ss, 3);
        // Shape 0 is the user's own; the description's Se would force a steady block.
        restoreShape = withParameters(ss, 0);
    } else if (linuxConsole) {
        profile.blockCursor = "\x1b[?6c";
        profile.underlineCursor = "\x1b[?2c";
        restoreShape = "\x1b[?0c";
    } else {
        profile.blockCursor = "\x1b[1 q";
        profile.underlineCursor = "\x1b[3 q";
        restoreShape = "\x1b[0 q";
    }
}

KeySequences keySequences() {
    struct Named {
        const char* capability;
        int scanCode;  // -1: the key text is the Enter key
    };
    static constexpr Named NAMED[] = {
        {"kcuu1", 72}, {"kcud1", 80}, {"kcub1", 75}, {"kcuf1", 77}, {"khome", 71},
        {"kend", 79},  {"kpp", 73},   {"knp", 81},   {"kich1", 82}, {"kdch1", 83},
        {"kcbt", 15},
        {"kf1", 59},   {"kf2", 60},   {"kf3", 61},   {"kf4", 62},   {"kf5", 63},
        {"kf6", 64},   {"kf7", 65},   {"kf8", 66},   {"kf9", 67},   {"kf10", 68},
        {"kf11", 133}, {"kf12", 134}, {"kent", -1},
    };
    // The keypad's corner keys (ka1, ka3, kc1, kc3) are left out: in the keypad's
    // application mode they are the digits 7, 9, 1 and 3, which the decoder knows.
    KeySequences keys;
    for (const Named& named : NAMED) {
        const std::string bytes = rawCapability(named.capability);
        if (bytes.empty()) continue;
        keys.emplace_back(bytes, named.scanCode < 0 ? "\r" : extendedKeyText(named.scanCode));
    }
    return keys;
}

}  // namespace

std::string mergeSgr(const std::string& sequences) {
    std::string out;
    bool afterSgr = false;  // out ends in an SGR sequence that can take more parameters
    std::size_t i = 0;
    while (i < sequences.size()) {
        std::size_t end = i + 2;
        const bool introducer = sequences.compare(i, 2, "\x1b[") == 0;
        while (introducer && end < sequences.size() &&
               (std::isdigit(static_cast<unsigned char>(sequences[end])) || sequences[end] == ';'))
            ++end;
        if (!introducer || end >= sequences.size() || sequences[end] != 'm') {
            out += sequences[i++];
            afterSgr = false;
            continue;
        }
        std::string parameters = sequences.substr(i + 2, end - i - 2);
        if (parameters.empty()) parameters = "0";
        if (afterSgr) {
            out.back() = ';';
            out += parameters + "m";
        } else {
            out += "\x1b[" + parameters + "m";
        }
        afterSgr = true;
        i = end + 1;
    }
    return out;
}

std::optional<TerminalProfile> loadTerminalProfile(int fd, std::string& problem) {
    const std::string name = environment("TERM");
    int error = 0;
    // A description read before is let go; the profile keeps copies of its strings.
    if (cur_term != nullptr) del_curterm(set_curterm(nullptr));
    if (name.empty() || setupterm(nullptr, fd, &error) != 0) {
        problem = name.empty() ? "TERM is not set" : "the terminal type \"" + visibleText(name) + "\" is unknown";
        return std::nullopt;
    }
    const std::string cup = rawCapability("cup");
    if (cup.empty()) {
        problem = "the terminal \"" + visibleText(name) + "\" cannot place the cursor";
        return std::nullopt;
    }
    const bool linuxConsole = name.starts_with("linux");
    TerminalProfile profile;
    profile.moveTo = cursorAddress(cup);
    profile.moveRight = withNumber("cuf");
    const std::function<std::string(int)> hpa = withNumber("hpa");
    if (hpa) profile.moveToColumn = [hpa](int column) { return hpa(column - 1); };
    profile.depth = depthOfTerminal();
    const LookCapabilities look;
    for (int attribute = 0; attribute < 256; ++attribute)
        profile.looks[static_cast<std::size_t>(attribute)] =
            lookOf(look, static_cast<std::uint8_t>(attribute), profile.depth);
    const std::string& reset = look.reset;
    const std::string clear = capability("clear").empty() ? "\x1b[H\x1b[2J" : capability("clear");
    profile.clearScreen = reset + clear;
    setErasing(profile, clear);
    profile.hideCursor = capability("civis");
    profile.showCursor = capability("cnorm");
    std::string restoreShape;
    setCursorShapes(profile, linuxConsole, restoreShape);
    const std::string noWrap = capability("rmam");
    profile.lastCellSafe = !flag("am") || !noWrap.empty() || flag("xenl");
    profile.wrapKeepsRow = profile.lastCellSafe;  // for the same reason: no wrap before the next character
    profile.keys = keySequences();

    profile.audibleBell = capability("bel").empty() ? "\a" : capability("bel");

    // xterm's metaSendsEscape makes Alt a prefix Esc; it is saved and put back.
    // Bracketed paste marks pasted text, so that it is typed and never answers.
    const std::string metaOn = linuxConsole ? "" : "\x1b[?1036s\x1b[?1036h\x1b[?2004h";
    const std::string metaBack = linuxConsole ? "" : "\x1b[?2004l\x1b[?1036r";
    const std::string alternate = capability("smcup");
    const std::string normal = capability("rmcup");
    profile.enter = alternate + capability("smkx") + metaOn + noWrap + profile.hideCursor +
                    profile.clearScreen;
    profile.leave = reset + (normal.empty() ? clear : "") + restoreShape + profile.showCursor +
                    (noWrap.empty() ? "" : capability("smam")) + metaBack + capability("rmkx") +
                    normal;
    return profile;
}

}  // namespace platform
