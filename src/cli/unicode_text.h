// UTF-8 text of the import and export files and code page 437 of the data file:
// decoding, the composition of decomposed letters that the code page holds whole,
// and the plain text of an HTML field.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// A field in code page 437, or why it has none (fault empty when it converted).
struct CodePageText {
    std::string text;
    std::string fault;
};

// UTF-8 to code page 437: a letter and its combining marks are composed first
// (NFC), so "a" with U+0308 is the code of a-umlaut; what the code page lacks is refused.
CodePageText toCodePage(std::string_view utf8);
// An HTML field as plain text: tags removed (a line or block break as a blank),
// character references and the common entities decoded, line breaks as blanks.
std::string htmlToText(std::string_view html);

}  // namespace cli
