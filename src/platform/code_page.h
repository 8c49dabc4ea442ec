// Code page 437, the character set of every text inside the program, and its
// glyphs in Unicode for the terminal, the printer file and host file names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The glyph shown for a code: 0 a blank, 1-31 and 127 their pictures, 128-255 the
// letters, lines and blocks of the code page.
char32_t glyphOf(std::uint8_t code);
// The code of a typed character (20, 21, 32-126, 128-255), or -1 when the code page
// has none. Characters that are canonically another (the ohm sign is omega) count
// as that other.
int codeOfCharacter(char32_t character);
// True for a combining mark, which belongs to the character before it.
bool isCombiningMark(char32_t character);
// The code of a character followed by one combining mark, composed as the code page
// has it precomposed ("a" and the diaeresis give 132), or -1 when it has none.
int codeOfComposed(char32_t base, char32_t mark);
// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);
// Code-page text to UTF-8, every byte as its glyph.
std::string toUtf8(std::string_view codePageText);

}  // namespace platform
