// UTF-8 decoding, the mapping to code page 437 (accented letters composed from a base
// letter and a combining mark as typed input is), and HTML fields.
#include "cli/unicode_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <iconv.h>

#include "cli/html_entity_table.h"
#include "platform/code_page.h"
#include "platform/visible_text.h"

namespace cli {

namespace {

// Tags that break a line or a block; they separate words, so they become a blank.
constexpr const char* BREAKING_TAGS[] = {"br", "div", "p", "li", "tr", "td", "hr"};
constexpr std::size_t LONGEST_NUMERIC_REFERENCE = 10;  // "&#x10FFFF;"
constexpr std::size_t LONGEST_NAME = 32;                // longer than any named reference
constexpr std::string_view SOUND_REFERENCE = "[sound:";  // Anki's reference to a sound file
constexpr char32_t NO_BREAK_SPACE = 0xA0;

// ---- UTF-8 ----------------------------------------------------------------------

int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes strict UTF-8 (no overlong forms, no surrogates) into room for as many
// characters as the text has bytes; false for anything else.
bool decodeUtf8(std::string_view text, char32_t* decoded, std::size_t& count) {
    count = 0;
    constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    for (std::size_t i = 0; i < text.size();) {
        const int length = sequenceLength(static_cast<unsigned char>(text[i]));
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
        char32_t cp = static_cast<unsigned char>(text[i]) & (0xFF >> (length + (length > 1)));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < SMALLEST[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        decoded[count++] = cp;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// ---- faults -----------------------------------------------------------------------

std::string codePointNames(std::u32string_view characters) {
    std::string names;
    for (char32_t cp : characters) {
        char name[16];
        std::snprintf(name, sizeof name, "%sU+%04X", names.empty() ? "" : " ", static_cast<unsigned>(cp));
        names += name;
    }
    return names;
}

std::string refusal(std::u32string_view characters) {
    const char32_t first = characters.front();
    if (first == '\n' || first == '\r') return "a line break is not allowed in a field";
    if (first == '\t') return "a tab is not allowed in a field";
    if (first < 0x20 || first == 0x7F) return "control character " + codePointNames(characters) + " is not allowed";
    std::string shown;
    for (char32_t cp : characters) platform::appendUtf8(shown, cp);
    return "\"" + platform::visibleText(shown) + "\" (" + codePointNames(characters) + ") is not in code page 437";
}

// ---- transliteration --------------------------------------------------------------

// The C library's transliteration of a character (with its marks) to code page 437,
// or "" when it has none: the library writes "?" for those, and a control
// character is no replacement.
std::string transliterated(std::u32string_view cluster) {
    static const iconv_t converter = ::iconv_open("CP437//TRANSLIT", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1) || cluster.front() < 0x20 ||
        (cluster.front() >= 0x7F && cluster.front() < 0xA0))
        return "";
    std::string utf8;
    for (char32_t cp : cluster) platform::appendUtf8(utf8, cp);
    char buffer[32];
    char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
    const std::size_t done = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    const std::string replaced(buffer, static_cast<std::size_t>(out - buffer));
    const bool usable = done != static_cast<std::size_t>(-1) && inLeft == 0 && !replaced.empty() &&
                        std::all_of(replaced.begin(), replaced.end(), [](char ch) {
                            const auto code = static_cast<unsigned char>(ch);
                            return code >= 0x20 && code != 0x7F && ch != '?';
                        });
    return usable ? replaced : "";
}

// ---- HTML -------------------------------------------------------------------------

std::string lowerTagName(std::string_view tag) {
    std::size_t at = 0;
    while (at < tag.size() && tag[at] == '/') ++at;
    std::string name;
    for (; at < tag.size() && std::isalpha(static_cast<unsigned char>(tag[at])); ++at)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[at])));
    return name;
}

bool isBreakingTag(std::string_view tag) {
    const std::string name = lowerTagName(tag);
    return std::any_of(std::begin(BREAKING_TAGS), std::end(BREAKING_TAGS),
                       [&name](const char* breaking) { return name == breaking; });
}

// The character of a numeric reference between "&" and ";", or 0 when it is none.
char32_t numericCharacter(std::string_view reference) {
    const bool hex = reference.size() > 1 && (reference[1] == 'x' || reference[1] == 'X');
    const std::string digits(reference.substr(hex ? 2 : 1));
    if (digits.empty() || digits.size() > 7) return 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    if (*end != '\0' || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return static_cast<char32_t>(value);
}

// The text of a named reference ("amp;", or a legacy one such as "amp" that HTML
// also takes without its semicolon), or nullptr.
const char* namedText(std::string_view name) {
    const NamedReference* first = NAMED_REFERENCES;
    const NamedReference* last = NAMED_REFERENCES + NAMED_REFERENCE_COUNT;
    const NamedReference* found = std::lower_bound(
        first, last, name,
        [](const NamedReference& entry, std::string_view wanted) { return std::string_view(entry.name) < wanted; });
    return found != last && std::string_view(found->name) == name ? found->text : nullptr;
}

bool isNameCharacter(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }

// The plain text of an HTML field as it is built: white space, a breaking tag and a
// removed sound reference leave one pending blank, which is written only between
// words, so that runs of blanks collapse as a browser shows them and the ends are trimmed.
struct PlainText {
    std::string text;
    bool blankPending = false;

    void breakWords() { blankPending = true; }
    void append(std::string_view visible) {
        if (blankPending && !text.empty()) text += ' ';
        blankPending = false;
        text.append(visible);
    }
};

// Appends the text of a named reference (&nbsp; as a blank that stays); gives its length.
std::size_t appendNamed(PlainText& out, std::string_view text, std::size_t length) {
    out.append(text == "\xC2\xA0" ? " " : text);
    return length;
}

// A character reference at "&"; the length of the reference, or 0 when there is none.
std::size_t appendReference(std::string_view html, PlainText& out) {
    if (html.size() > 1 && html[1] == '#') {
        const std::size_t semicolon = html.find(';');
        if (semicolon == std::string_view::npos || semicolon > LONGEST_NUMERIC_REFERENCE) return 0;
        const char32_t character = numericCharacter(html.substr(1, semicolon - 1));
        if (character == 0) return 0;
        std::string text;
        platform::appendUtf8(text, character == NO_BREAK_SPACE ? U' ' : character);
        out.append(text);
        return semicolon + 1;
    }
    std::size_t run = 1;
    while (run < html.size() && run <= LONGEST_NAME && isNameCharacter(html[run])) ++run;
    const std::string_view name = html.substr(1, run - 1);
    if (run < html.size() && html[run] == ';') {
        if (const char* text = namedText(std::string(name) + ";")) return appendNamed(out, text, run + 1);
    }
    for (std::size_t length = name.size(); length >= 2; --length)
        if (const char* text = namedText(name.substr(0, length))) return appendNamed(out, text, length + 1);
    return 0;
}

}  // namespace

CodePageText toCodePage(std::string_view utf8, bool transliterate) {
    // Most fields are plain ASCII, which is its own code.
    if (std::all_of(utf8.begin(), utf8.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; }))
        return {std::string(utf8), "", false};
    // Fields are short: their characters fit on the stack.
    char32_t local[64];
    std::u32string longer(utf8.size() > std::size(local) ? utf8.size() : 0, U'\0');
    std::size_t count = 0;
    if (!decodeUtf8(utf8, longer.empty() ? local : longer.data(), count)) return {"", "not valid UTF-8", false};
    const std::u32string_view characters(longer.empty() ? local : longer.data(), count);
    CodePageText result;
    result.text.reserve(characters.size());
    for (std::size_t i = 0; i < characters.size();) {
        // A character and the combining marks that belong to it: one mark may
        // compose with it to a letter of the code page, more never do.
        std::size_t end = i + 1;
        while (end < characters.size() && platform::isCombiningMark(characters[end])) ++end;
        const std::u32string_view cluster = characters.substr(i, end - i);
        int code = -1;
        if (cluster.size() == 1) code = platform::codeOfCharacter(cluster[0]);
        if (cluster.size() == 2) code = platform::codeOfComposed(cluster[0], cluster[1]);
        if (code >= 0) {
            result.text += static_cast<char>(code);
        } else if (const std::string replaced = transliterate ? transliterated(cluster) : ""; !replaced.empty()) {
            result.text += replaced;
            result.transliterated = true;
        } else {
            return {"", refusal(cluster), false};
        }
        i = end;
    }
    return result;
}

std::string htmlToText(std::string_view html) {
    PlainText out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char ch = html[i];
        const std::string_view rest = html.substr(i);
        if (ch == '<' && rest.find('>') != std::string_view::npos) {
            const std::size_t close = rest.find('>');
            if (isBreakingTag(rest.substr(1, close - 1))) out.breakWords();
            i += close;
        } else if (rest.starts_with(SOUND_REFERENCE) && rest.find(']') != std::string_view::npos) {
            out.breakWords();
            i += rest.find(']');
        } else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') {
            out.breakWords();  // white space in HTML
        } else if (const std::size_t length = ch == '&' ? appendReference(rest, out) : 0) {
            i += length - 1;
        } else {
            out.append(std::string_view(&html[i], 1));
        }
    }
    return std::move(out.text);
}

}  // namespace cli
