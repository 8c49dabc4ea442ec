// The key decoder: sequences the terminal's description names first, then the
// sequence forms of xterm, rxvt, the Linux console and tmux, Alt as an Esc prefix,
// UTF-8 characters composed with their combining marks and mapped through the code
// page, and bracketed pastes as pasted characters.
#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/code_page.h"

namespace platform {

namespace {

constexpr char ESC = '\x1b';
// A sequence that has not ended after this many bytes is noise.
constexpr std::size_t LONGEST_SEQUENCE = 32;

// Modifier bits of xterm's "1;m" parameter, m - 1.
constexpr int SHIFT = 1;
constexpr int ALT = 2;
constexpr int CTRL = 4;
constexpr int META = 8;

// The scan codes of one extended key alone and with Shift, Ctrl and Alt.
struct ScanCodes {
    int plain, shift, ctrl, alt;
};

enum KeyId { UP, DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN, INS, DEL, F1 };

constexpr std::array<ScanCodes, 10> EDITING_KEYS = {{
    {72, 72, 141, 152},   // Up
    {80, 80, 145, 160},   // Down
    {75, 75, 115, 155},   // Left
    {77, 77, 116, 157},   // Right
    {71, 71, 119, 151},   // Home
    {79, 79, 117, 159},   // End
    {73, 73, 132, 153},   // PgUp
    {81, 81, 118, 161},   // PgDn
    {82, 82, 146, 162},   // Ins
    {83, 83, 147, 163},   // Del
}};

ScanCodes scanCodesOf(int key) {
    if (key < F1) return EDITING_KEYS[static_cast<std::size_t>(key)];
    const int function = key - F1;  // 0 for F1
    if (function < 10) return {59 + function, 84 + function, 94 + function, 104 + function};
    return function == 10 ? ScanCodes{133, 135, 137, 139} : ScanCodes{134, 136, 138, 140};
}

KeyPress extendedKey(int key, int modifiers) {
    const ScanCodes codes = scanCodesOf(key);
    int scan = codes.plain;
    if (modifiers & (ALT | META)) scan = codes.alt;
    else if (modifiers & CTRL) scan = codes.ctrl;
    else if (modifiers & SHIFT) scan = codes.shift;
    return {extendedKeyText(scan), false};
}

KeyPress ordinaryKey(char code) { return {std::string(1, code), false}; }

// Scan codes of the letters a-z, for Alt+letter.
constexpr std::array<int, 26> LETTER_SCAN_CODES = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                   36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                   31, 20, 22, 47, 17, 45, 21, 44};

// Alt with a key, as the keyboard BIOS gives it: letters, digits, minus and equals;
// Alt with any other key gives nothing.
std::optional<KeyPress> altKey(char key) {
    if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
    if (key >= 'A' && key <= 'Z')
        return KeyPress{extendedKeyText(LETTER_SCAN_CODES[static_cast<std::size_t>(key - 'A')]), false};
    if (key >= '1' && key <= '9') return KeyPress{extendedKeyText(120 + (key - '1')), false};
    if (key == '0') return KeyPress{extendedKeyText(129), false};
    if (key == '-') return KeyPress{extendedKeyText(130), false};
    if (key == '=') return KeyPress{extendedKeyText(131), false};
    return std::nullopt;
}

// The numbers of a sequence's parameter bytes ("1;5" gives 1 and 5; empty gives 0).
std::vector<int> parametersOf(std::string_view bytes) {
    std::vector<int> numbers{0};
    for (char c : bytes) {
        if (c == ';' || c == ':') numbers.push_back(0);
        // Capped far above any key's number, so that no run of digits can overflow.
        else if (c >= '0' && c <= '9') numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 99999);
    }
    return numbers;
}

// The key of "CSI n ~" and rxvt's "CSI n $", "CSI n ^", "CSI n @".
std::optional<KeyPress> numberedKey(const std::vector<int>& parameters, char final) {
    int modifiers = parameters.size() > 1 && parameters[1] > 0 ? parameters[1] - 1 : 0;
    if (final == '$') modifiers |= SHIFT;
    if (final == '^') modifiers |= CTRL;
    if (final == '@') modifiers |= CTRL | SHIFT;
    const int code = parameters[0];
    int key = -1;
    switch (code) {
        case 1: case 7: key = HOME; break;
        case 2: key = INS; break;
        case 3: key = DEL; break;
        case 4: case 8: key = END; break;
        case 5: key = PGUP; break;
        case 6: key = PGDN; break;
        case 11: case 12: case 13: case 14: case 15: key = F1 + (code - 11); break;
        case 17: case 18: case 19: case 20: case 21: key = F1 + 5 + (code - 17); break;
        case 23: case 24: key = F1 + 10 + (code - 23); break;
        default: return std::nullopt;
    }
    return extendedKey(key, modifiers);
}

// The keypad in application mode: SS3 j ... y and X are the keypad's characters.
std::optional<KeyPress> keypadKey(char final) {
    static constexpr std::string_view KEYPAD = "*+,-./0123456789";
    if (final >= 'j' && final <= 'y') return ordinaryKey(KEYPAD[static_cast<std::size_t>(final - 'j')]);
    if (final == 'X') return ordinaryKey('=');
    if (final == 'M') return ordinaryKey('\r');
    return std::nullopt;
}

// The key of a sequence ending in a letter: "CSI A", "CSI 1;5A", "SS3 A", "SS3 5A".
std::optional<KeyPress> letterKey(char introducer, const std::vector<int>& parameters, char final) {
    int modifiers = 0;
    if (parameters.size() > 1) modifiers = parameters[1] > 0 ? parameters[1] - 1 : 0;
    else if (parameters[0] > 1) modifiers = parameters[0] - 1;
    switch (final) {
        case 'A': return extendedKey(UP, modifiers);
        case 'B': return extendedKey(DOWN, modifiers);
        case 'C': return extendedKey(RIGHT, modifiers);
        case 'D': return extendedKey(LEFT, modifiers);
        case 'H': return extendedKey(HOME, modifiers);
        case 'F': return extendedKey(END, modifiers);
        case 'P': case 'Q': case 'R': case 'S': return extendedKey(F1 + (final - 'P'), modifiers);
        default: break;
    }
    // rxvt: Shift+arrow as CSI a-d, Ctrl+arrow as SS3 a-d.
    if (final >= 'a' && final <= 'd') {
        static constexpr std::array<int, 4> ARROWS = {UP, DOWN, RIGHT, LEFT};
        return extendedKey(ARROWS[static_cast<std::size_t>(final - 'a')], introducer == '[' ? SHIFT : CTRL);
    }
    if (introducer == '[' && final == 'Z') return KeyPress{extendedKeyText(15), false};
    if (introducer == 'O') return keypadKey(final);
    return std::nullopt;
}

bool isParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

int utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// One UTF-8 code point of the bytes.
struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0;  // bytes it takes; 0 when the bytes end inside it
    bool valid = true;
};

CodePoint codePointAt(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return {lead, 1};
    const auto length = static_cast<std::size_t>(utf8Length(lead));
    if (length == 0) return {0, 1, false};
    const std::size_t available = std::min(bytes.size() - at, length);
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < available; ++i) {
        if (!isContinuation(bytes[at + i])) return {0, 1, false};
        value = (value << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    }
    if (available < length) return {};
    // Overlong forms and surrogates are no characters.
    static constexpr std::array<char32_t, 5> SMALLEST = {0, 0, 0x80, 0x800, 0x10000};
    if (value < SMALLEST[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return {0, length, false};
    return {value, length};
}

KeyPress refusedKey() { return KeyPress{"", false, false, true}; }

constexpr std::string_view PASTE_START = "\x1b[200~";
constexpr std::string_view PASTE_END = "\x1b[201~";

// The key of a complete sequence from its introducer, parameter bytes and final byte.
std::optional<KeyPress> keyOfSequence(char introducer, std::string_view parameterBytes, char final) {
    if (parameterBytes.find_first_of("<=>?") != std::string_view::npos) return std::nullopt;  // a report
    const std::vector<int> parameters = parametersOf(parameterBytes);
    if (introducer == '[' && (final == '~' || final == '$' || final == '^' || final == '@'))
        return numberedKey(parameters, final);
    return letterKey(introducer, parameters, final);
}

}  // namespace

std::string extendedKeyText(int scanCode) {
    std::string text(1, '\0');
    text += static_cast<char>(scanCode);
    return text;
}

KeyDecoder::KeyDecoder(KeySequences known) {
    // Only complete Esc sequences are taken from the description; single bytes such
    // as Backspace have one meaning whatever the description says.
    for (auto& [bytes, key] : known)
        if (bytes.size() >= 2 && bytes[0] == ESC) known_.emplace_back(std::move(bytes), std::move(key));
}

void KeyDecoder::feed(std::string_view bytes) { pending_.append(bytes); }

std::optional<KeyPress> KeyDecoder::next(bool settled) {
    while (!pending_.empty()) {
        if (takePasteMarker()) continue;
        const std::string_view marker = inPaste_ ? PASTE_END : PASTE_START;
        if (!settled && marker.starts_with(pending_)) return std::nullopt;
        Step step = inPaste_ ? decodePasted(settled) : decodeFront(settled);
        if (step.length == 0) return std::nullopt;
        pending_.erase(0, step.length);
        if (!step.key) continue;
        if (!inPaste_) return step.key;
        if (step.key->refused && std::exchange(refusedInPaste_, true)) continue;
        // A run of line breaks is one blank between the lines it joins.
        const bool lineBreak = step.lineBreak;
        if (std::exchange(afterLineBreak_, lineBreak) && lineBreak) continue;
        step.key->pasted = true;
        return step.key;
    }
    return std::nullopt;
}

bool KeyDecoder::takePasteMarker() {
    const std::string_view marker = inPaste_ ? PASTE_END : PASTE_START;
    if (!pending_.starts_with(marker)) return false;
    pending_.erase(0, marker.size());
    inPaste_ = !inPaste_;
    refusedInPaste_ = false;
    afterLineBreak_ = false;
    return true;
}

KeyDecoder::Step KeyDecoder::decodePasted(bool settled) const {
    const char first = pending_[0];
    if (first == '\t') return {1, ordinaryKey(' ')};
    // A line break is a blank, so that the words of two lines stay apart.
    if (first == '\r' || first == '\n') return {1, ordinaryKey(' '), true};
    // Esc and every other control byte are nothing inside a paste.
    if (static_cast<unsigned char>(first) < 0x20 || first == '\x7f') return {1, std::nullopt};
    return decodeCharacter(settled);
}

KeyDecoder::Step KeyDecoder::decodeFront(bool settled) const {
    const char first = pending_[0];
    const auto code = static_cast<unsigned char>(first);
    if (first == ESC) return decodeEscape(settled);
    if (first == '\x7f' || first == '\b') return {1, ordinaryKey('\b')};
    // Enter: a terminal without CR translation, a keypad or a script may send a line
    // feed, or a whole line end as CR LF; each is one Enter.
    if (first == '\n') return {1, ordinaryKey('\r')};
    if (first == '\r' && pending_.size() > 1 && pending_[1] == '\n') return {2, ordinaryKey('\r')};
    if (first == '\0') return {1, KeyPress{extendedKeyText(3), false}};  // Ctrl+@
    if (code < 0x20) return {1, ordinaryKey(first)};
    return decodeCharacter(settled);
}

KeyDecoder::Step KeyDecoder::decodeEscape(bool settled) const {
    std::size_t longest = 0;
    std::optional<std::string> longestKey;
    bool prefixOfKnown = false;
    for (const auto& [bytes, key] : known_) {
        if (pending_.starts_with(bytes) && bytes.size() > longest) {
            longest = bytes.size();
            longestKey = key;
        } else if (bytes.starts_with(pending_)) {
            prefixOfKnown = true;
        }
    }
    if (longestKey) return {longest, KeyPress{*longestKey, false}};
    if (prefixOfKnown && !settled) return {};
    if (pending_.size() == 1) {
        if (!settled) return {};
        return {1, KeyPress{"", true}};  // a lone Esc: every plain Esc is trapped
    }
    const char second = pending_[1];
    if (second == '[' || second == 'O') return decodeSequence(2, settled);
    if (second == ESC) return {1, KeyPress{"", true}};
    if (static_cast<unsigned char>(second) >= 0x80) return {1, std::nullopt};  // Alt dropped
    return {2, altKey(second)};
}

KeyDecoder::Step KeyDecoder::decodeSequence(std::size_t start, bool settled) const {
    const char introducer = pending_[1];
    if (introducer == '[' && pending_.size() > 2 && pending_[2] == '[') return decodeLinuxFunctionKey(settled);
    std::size_t end = start;
    while (end < pending_.size() && isParameterByte(pending_[end])) ++end;
    const std::size_t parametersEnd = end;
    // rxvt ends its Shift forms with '$', which is otherwise an intermediate byte.
    while (end < pending_.size() && isIntermediateByte(pending_[end]) && !(introducer == '[' && pending_[end] == '$'))
        ++end;
    if (end >= pending_.size() || end >= LONGEST_SEQUENCE) {
        if (!settled && end < LONGEST_SEQUENCE) return {};
        if (pending_.size() == 2 && introducer == 'O') return {2, altKey('O')};
        return {end, std::nullopt};
    }
    const char final = pending_[end];
    if (!isFinalByte(final) && !(introducer == '[' && final == '$')) {
        // A control byte cuts the sequence short; "ESC O" alone was Alt+O.
        if (end == 2 && introducer == 'O') return {2, altKey('O')};
        return {end, std::nullopt};
    }
    if (parametersEnd != end) return {end + 1, std::nullopt};  // intermediates: no key
    return {end + 1, keyOfSequence(introducer, std::string_view(pending_).substr(start, end - start), final)};
}

KeyDecoder::Step KeyDecoder::decodeLinuxFunctionKey(bool settled) const {
    if (pending_.size() < 4) return settled ? Step{pending_.size(), std::nullopt} : Step{};
    const char final = pending_[3];
    if (final >= 'A' && final <= 'E') return {4, extendedKey(F1 + (final - 'A'), 0)};
    return {4, std::nullopt};
}

KeyDecoder::Step KeyDecoder::decodeCharacter(bool settled) const {
    const CodePoint base = codePointAt(pending_, 0);
    if (!base.valid) return {base.length, std::nullopt};
    if (base.length == 0) return settled ? Step{pending_.size(), std::nullopt} : Step{};
    std::size_t end = base.length;
    int marks = 0;
    char32_t mark = 0;
    while (end < pending_.size()) {
        const CodePoint next = codePointAt(pending_, end);
        if (next.length == 0 && !settled) return {};  // it may be a combining mark
        if (next.length == 0 || !next.valid || !isCombiningMark(next.value)) break;
        ++marks;
        mark = next.value;
        end += next.length;
    }
    // A paste's next bytes are on their way and may bring a mark for this character.
    if (end == pending_.size() && inPaste_ && !settled) return {};
    int code = -1;
    if (marks == 0) code = codeOfCharacter(base.value);
    if (marks == 1) code = codeOfComposed(base.value, mark);
    if (code < 0) return {end, refusedKey()};
    return {end, ordinaryKey(static_cast<char>(code))};
}

}  // namespace platform
