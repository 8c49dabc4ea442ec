// Turns the bytes a terminal sends for the keyboard into DOS key texts: printable
// keys and control codes as one byte, extended keys as "\0" + scan code, typed
// UTF-8 characters of code page 437 as their code (composed with a combining mark
// where the code page has the letter precomposed), and a lone Esc as a trapped Esc.
// A character the code page lacks is a refused key. Text between the markers of a
// bracketed paste is pasted keys: characters only, a tab as a blank, a run of line
// breaks as one blank, no other controls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace platform {

// Byte sequences the terminal's own description names, each with its DOS key text.
using KeySequences = std::vector<std::pair<std::string, std::string>>;

// The DOS key text of an extended key.
std::string extendedKeyText(int scanCode);

class KeyDecoder {
public:
    explicit KeyDecoder(KeySequences known = {});

    // Adds bytes read from the terminal.
    void feed(std::string_view bytes);
    // The next key of the bytes fed so far. Bytes that may still grow into a longer
    // sequence (an Esc, a sequence cut short, half a character) give nothing until
    // more come or `settled` says that no more are on their way.
    std::optional<KeyPress> next(bool settled);
    // True when bytes wait that are the start of a sequence not yet decided.
    bool undecided() const { return !pending_.empty(); }
    // True when the bytes not yet decided begin with an Esc outside a paste: a lone
    // Esc, or the start of a sequence.
    bool escapeUndecided() const { return !inPaste_ && !pending_.empty() && pending_[0] == '\x1b'; }

private:
    // Outcome of looking at the bytes at the front: a key, a number of bytes to
    // drop, or the need for more bytes.
    struct Step {
        std::size_t length = 0;  // bytes taken; 0 means more are needed
        std::optional<KeyPress> key;
        bool lineBreak = false;  // the blank a pasted line break stands for
    };

    // The key at the front of the pending bytes, by their first byte.
    Step decodeFront(bool settled) const;
    // Esc: a known sequence, a lone Esc, a CSI or SS3 sequence, or Alt with a key.
    Step decodeEscape(bool settled) const;
    // A CSI or SS3 sequence whose parameters begin at `start`.
    Step decodeSequence(std::size_t start, bool settled) const;
    // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
    Step decodeLinuxFunctionKey(bool settled) const;
    // The key at the front of the pending bytes of a paste.
    Step decodePasted(bool settled) const;
    // A character with the combining marks after it, as its code-page code.
    Step decodeCharacter(bool settled) const;
    // Takes a paste's start or end marker from the front; false when there is none.
    bool takePasteMarker();

    KeySequences known_;   // the terminal's own sequences, all beginning with Esc
    std::string pending_;  // bytes fed and not yet decoded
    bool inPaste_ = false;
    bool refusedInPaste_ = false;  // a paste signals one refused character at most
    bool afterLineBreak_ = false;  // the paste's last key was the blank of a line break
};

}  // namespace platform
