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
// has none.
int codeOfCharacter(char32_t character);
// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);
// Code-page text to UTF-8, every byte as its glyph.
std::string toUtf8(std::string_view codePageText);

}  // namespace platform
