// Visible escapes for the control characters of outside text.
#include "platform/visible_text.h"

#include <cstdio>

namespace platform {

namespace {

// The length of the well-formed UTF-8 sequence at the start of the text, or 0.
std::size_t sequenceAt(std::string_view text) {
    // Reads the first byte unchecked, so the text must not be empty; the loop in visibleText sees
    // to that.
    const auto lead = static_cast<unsigned char>(text[0]);
    // Continuation bytes (0x80 to 0xBF) cannot lead, and 0xC0 and 0xC1 could only begin overlong
    // forms, so they get 0.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4                ? 4
                                                                               : 0;
    // Must come before the loop below, which would otherwise read past the end of a sequence cut
    // short.
    if (length == 0 || length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 0;
    const auto second = static_cast<unsigned char>(text.size() > 1 ? text[1] : 0);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;  // overlong forms, surrogates, beyond U+10FFFF
    return length;
}

void appendEscape(std::string& out, const char* format, unsigned value) {
    char escape[12];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

// A control character's escape: the usual short ones, else its number.
void appendControl(std::string& out, unsigned code) {
    switch (code) {
        case 0x1B: out += "\\e"; return;
        case '\t': out += "\\t"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        default: appendEscape(out, code < 0x80 ? "\\x%02x" : "\\u%04x", code);
    }
}

}  // namespace

std::string visibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = sequenceAt(text);
        const auto lead = static_cast<unsigned char>(text[0]);
        // Only one byte is dropped, so the next is judged afresh: 0xE2 0x1B gives \xe2 and then
        // \e, and the Esc is not swallowed.
        if (length == 0) {
            appendEscape(out, "\\x%02x", lead);
            text.remove_prefix(1);
            continue;
        }
        // C1 controls are 0xC2 followed by 0x80 to 0x9F; for 0xC2 0x9B the code is 0x80 + 0x1B =
        // 0x9B.
        const bool c1 = lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
        if (lead < 0x20 || lead == 0x7F) appendControl(out, lead);
        else if (c1) appendControl(out, 0x80u + (static_cast<unsigned char>(text[1]) & 0x3Fu));
        else out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace platform
