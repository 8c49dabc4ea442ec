// Code page 437 and Unicode: the fixed table of the 256 glyphs (0 shows as a blank,
// 1-31 and 127 as their pictures) and the reverse map for typed input.
#include "platform/code_page.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// Converts between code page 437 bytes and Unicode, with this table, indexed by byte, as the
// source for both directions. Output goes straight through it, glyph by glyph, into UTF-8. Typed
// input goes through a reverse map and a smaller direct table, both derived from it on the first
// lookup and then shared unchanged. A letter that arrives as base and combining mark takes a
// separate path through the compositions list, whose codes must agree with the positions here.
constexpr std::array<char32_t, 256> GLYPHS = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// A precomposed letter of the code page as its base letter and combining mark.
struct Composition {
    char32_t base;
    char32_t mark;
    // The byte whose entry in GLYPHS is the precomposed letter, for example 132 for U+00E4.
    std::uint8_t code;
};

constexpr char32_t GRAVE = 0x0300;
constexpr char32_t ACUTE = 0x0301;
constexpr char32_t CIRCUMFLEX = 0x0302;
constexpr char32_t TILDE = 0x0303;
constexpr char32_t DIAERESIS = 0x0308;
constexpr char32_t RING = 0x030A;
constexpr char32_t CEDILLA = 0x0327;

// The ligatures 145 and 146 are absent because Unicode gives them no decomposition into base and
// mark.
constexpr std::array<Composition, 31> COMPOSITIONS = {{
    {U'C', CEDILLA, 128},    {U'u', DIAERESIS, 129},  {U'e', ACUTE, 130},      {U'a', CIRCUMFLEX, 131},
    {U'a', DIAERESIS, 132},  {U'a', GRAVE, 133},      {U'a', RING, 134},       {U'c', CEDILLA, 135},
    {U'e', CIRCUMFLEX, 136}, {U'e', DIAERESIS, 137},  {U'e', GRAVE, 138},      {U'i', DIAERESIS, 139},
    {U'i', CIRCUMFLEX, 140}, {U'i', GRAVE, 141},      {U'A', DIAERESIS, 142},  {U'A', RING, 143},
    {U'E', ACUTE, 144},      {U'o', CIRCUMFLEX, 147}, {U'o', DIAERESIS, 148},  {U'o', GRAVE, 149},
    {U'u', CIRCUMFLEX, 150}, {U'u', GRAVE, 151},      {U'y', DIAERESIS, 152},  {U'O', DIAERESIS, 153},
    {U'U', DIAERESIS, 154},  {U'a', ACUTE, 160},      {U'i', ACUTE, 161},      {U'o', ACUTE, 162},
    {U'u', ACUTE, 163},      {U'n', TILDE, 164},      {U'N', TILDE, 165},
}};

// Characters that are canonically equal to a single other one, for those whose
// other one the code page has.
constexpr std::array<std::pair<char32_t, char32_t>, 8> SINGLETONS = {{
    {0x037E, U';'}, {0x0387, 0x00B7}, {0x1FEF, U'`'}, {0x2126, 0x03A9}, {0x212A, U'K'}, {0x212B, 0x00C5},
    {0x0340, GRAVE}, {0x0341, ACUTE},  // the old tone marks
}};

// Makes one replacement step, which is enough because no right-hand value in SINGLETONS is itself
// a left-hand one. Unlisted characters come back unchanged.
char32_t canonical(char32_t character) {
    for (const auto& [from, to] : SINGLETONS)
        if (from == character) return to;
    return character;
}

using ReverseMap = std::array<std::pair<char32_t, std::uint8_t>, 226>;

// (code point, byte) pairs of the typable codes, sorted for lookup: 32-255, and
// the pilcrow and section signs (20, 21), which keyboards of the code page type.
ReverseMap buildReverseMap() {
    // The size 226 is exactly 2 codes below 32 plus the 224 codes from 32 to 255. Adding a code to
    // the loops means enlarging ReverseMap too, or the writes run past its end.
    ReverseMap map{};
    std::size_t next = 0;
    for (int code : {20, 21}) map[next++] = {GLYPHS[code], static_cast<std::uint8_t>(code)};
    for (int code = 32; code < 256; ++code)
        map[next++] = {GLYPHS[code], static_cast<std::uint8_t>(code)};
    // Pairs order by code point first, which the binary search in codeOfCharacter depends on.
    std::sort(map.begin(), map.end());
    return map;
}

// The codes of the first 256 code points, where most typed and imported text is.
std::array<std::int16_t, 256> buildLatinCodes(const ReverseMap& reverse) {
    std::array<std::int16_t, 256> codes{};
    // Code points without a byte, such as U+0080, keep -1; the signed 16-bit element holds that as
    // well as codes up to 255.
    codes.fill(-1);
    for (const auto& [character, code] : reverse)
        if (character < codes.size() && code != 127) codes[character] = code;
    return codes;
}

}  // namespace

char32_t glyphOf(std::uint8_t code) { return GLYPHS[code]; }

int codeOfCharacter(char32_t character) {
    // Built once, on the first call, and in this order, since latinCodes is derived from reverse.
    static const auto reverse = buildReverseMap();
    static const auto latinCodes = buildLatinCodes(reverse);
    // Skipping canonical() here loses nothing, as every character it replaces lies above U+00FF.
    if (character < latinCodes.size()) return latinCodes[character];
    const char32_t wanted = canonical(character);
    // Byte 0 is the smallest second member, so the search lands on the pair for the wanted code
    // point whatever its byte is. The ohm sign U+2126 becomes U+03A9 and finds 234.
    const auto found = std::lower_bound(reverse.begin(), reverse.end(), std::pair<char32_t, std::uint8_t>{wanted, 0});
    // lower_bound gives the next larger code point when the wanted one is missing, hence the
    // equality test after the end test.
    if (found == reverse.end() || found->first != wanted) return -1;
    if (found->second == 127) return -1;  // the house glyph is not typed as a key
    return found->second;
}

// Tests the Unicode blocks set aside for combining marks; marks encoded within the block of a
// particular script give false.
bool isCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Both parts are made canonical first, so "e" with the old tone mark U+0341 matches the ACUTE
// entry and gives 130.
int codeOfComposed(char32_t base, char32_t mark) {
    const char32_t wantedBase = canonical(base);
    const char32_t wantedMark = canonical(mark);
    for (const Composition& composition : COMPOSITIONS)
        if (composition.base == wantedBase && composition.mark == wantedMark) return composition.code;
    return -1;
}

// The lead byte tells the sequence length and each following byte carries six bits, highest first.
// U+00E4 becomes C3 A4, and the line glyph U+2502 becomes E2 94 82.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string toUtf8(std::string_view codePageText) {
    std::string out;
    // Two bytes a character is only an estimate: line and block glyphs need three, and the string
    // then grows by itself.
    out.reserve(codePageText.size() * 2);
    // The cast keeps bytes from 128 up from turning into negative values where char is signed.
    // Control bytes become pictures too: byte 10 gives U+25D9 and not a line break, so line ends
    // must be added after the conversion.
    for (char byte : codePageText) appendUtf8(out, glyphOf(static_cast<std::uint8_t>(byte)));
    return out;
}

}  // namespace platform
