// UTF-8 decoding, the mapping to code page 437 (accented letters composed from a base
// letter and a combining mark as typed input is), and HTML fields.
#include "cli/unicode_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/code_page.h"

namespace cli {

namespace {

// Named entities: the markup characters and every Latin-1 character the code page has.
struct Entity {
    const char* name;
    char32_t character;
};
constexpr Entity ENTITIES[] = {
    {"amp", '&'},       {"lt", '<'},        {"gt", '>'},        {"quot", '"'},      {"apos", '\''},
    {"nbsp", ' '},      {"iexcl", 0xA1},    {"cent", 0xA2},     {"pound", 0xA3},    {"yen", 0xA5},
    {"ordf", 0xAA},     {"laquo", 0xAB},    {"not", 0xAC},      {"deg", 0xB0},      {"plusmn", 0xB1},
    {"sup2", 0xB2},     {"micro", 0xB5},    {"middot", 0xB7},   {"ordm", 0xBA},     {"raquo", 0xBB},
    {"frac14", 0xBC},   {"frac12", 0xBD},   {"iquest", 0xBF},   {"Auml", 0xC4},     {"Aring", 0xC5},
    {"AElig", 0xC6},    {"Ccedil", 0xC7},   {"Eacute", 0xC9},   {"Ntilde", 0xD1},   {"Ouml", 0xD6},
    {"Uuml", 0xDC},     {"szlig", 0xDF},    {"agrave", 0xE0},   {"aacute", 0xE1},   {"acirc", 0xE2},
    {"auml", 0xE4},     {"aring", 0xE5},    {"aelig", 0xE6},    {"ccedil", 0xE7},   {"egrave", 0xE8},
    {"eacute", 0xE9},   {"ecirc", 0xEA},    {"euml", 0xEB},     {"igrave", 0xEC},   {"iacute", 0xED},
    {"icirc", 0xEE},    {"iuml", 0xEF},     {"ntilde", 0xF1},   {"ograve", 0xF2},   {"oacute", 0xF3},
    {"ocirc", 0xF4},    {"ouml", 0xF6},     {"divide", 0xF7},   {"ugrave", 0xF9},   {"uacute", 0xFA},
    {"ucirc", 0xFB},    {"uuml", 0xFC},     {"yuml", 0xFF},
};

// Tags that break a line or a block; they separate words, so they become a blank.
constexpr const char* BREAKING_TAGS[] = {"br", "div", "p", "li", "tr", "td", "hr"};
constexpr std::size_t LONGEST_ENTITY = 10;

// ---- UTF-8 ----------------------------------------------------------------------

int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes strict UTF-8 (no overlong forms, no surrogates); false for anything else.
bool decodeUtf8(std::string_view text, std::u32string& decoded) {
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
        decoded += cp;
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
    return "\"" + shown + "\" (" + codePointNames(characters) + ") is not in code page 437";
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

// The character of a reference between "&" and ";", or 0 when it is none we know.
char32_t referencedCharacter(std::string_view reference) {
    if (reference.size() > 1 && reference[0] == '#') {
        const bool hex = reference[1] == 'x' || reference[1] == 'X';
        const std::string digits(reference.substr(hex ? 2 : 1));
        if (digits.empty() || digits.size() > 7) return 0;
        char* end = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        if (*end != '\0' || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
        return static_cast<char32_t>(value);
    }
    for (const Entity& entity : ENTITIES)
        if (reference == entity.name) return entity.character;
    return 0;
}

}  // namespace

CodePageText toCodePage(std::string_view utf8) {
    // Most fields are plain ASCII, which is its own code.
    if (std::all_of(utf8.begin(), utf8.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; }))
        return {std::string(utf8), ""};
    std::u32string characters;
    if (!decodeUtf8(utf8, characters)) return {"", "not valid UTF-8"};
    CodePageText result;
    result.text.reserve(characters.size());
    for (std::size_t i = 0; i < characters.size();) {
        // A character and the combining marks that belong to it: one mark may
        // compose with it to a letter of the code page, more never do.
        std::size_t end = i + 1;
        while (end < characters.size() && platform::isCombiningMark(characters[end])) ++end;
        int code = -1;
        if (end == i + 1) code = platform::codeOfCharacter(characters[i]);
        if (end == i + 2) code = platform::codeOfComposed(characters[i], characters[i + 1]);
        if (code < 0) return {"", refusal(std::u32string_view(characters).substr(i, end - i))};
        result.text += static_cast<char>(code);
        i = end;
    }
    return result;
}

std::string htmlToText(std::string_view html) {
    std::string text;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char ch = html[i];
        if (ch == '<') {
            const std::size_t close = html.find('>', i);
            if (close != std::string_view::npos) {
                if (isBreakingTag(html.substr(i + 1, close - i - 1))) text += ' ';
                i = close;
                continue;
            }
        } else if (ch == '&') {
            const std::size_t semicolon = html.find(';', i);
            if (semicolon != std::string_view::npos && semicolon - i <= LONGEST_ENTITY) {
                if (char32_t character = referencedCharacter(html.substr(i + 1, semicolon - i - 1))) {
                    platform::appendUtf8(text, character);
                    i = semicolon;
                    continue;
                }
            }
        } else if (ch == '\n' || ch == '\r' || ch == '\t') {
            text += ' ';  // white space in HTML
            continue;
        }
        text += ch;
    }
    return text;
}

}  // namespace cli
