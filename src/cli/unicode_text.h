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
    bool transliterated = false;  // a character was replaced by its transliteration
};

// UTF-8 to code page 437: a letter and its combining marks are composed first
// (NFC), so "a" with U+0308 is the code of a-umlaut. What the code page lacks is
// refused, or with `transliterate` replaced by the C library's transliteration to
// the code page (U+2019 as "'", U+20AC as "EUR") where it has one.
CodePageText toCodePage(std::string_view utf8, bool transliterate = false);
// An HTML field as plain text: tags and Anki's [sound:...] references removed,
// every character reference of HTML decoded (&nbsp; as a blank), and white space
// and line or block breaks made one blank between words, none at the ends.
std::string htmlToText(std::string_view html);

}  // namespace cli
