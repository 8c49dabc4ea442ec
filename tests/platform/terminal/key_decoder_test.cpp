// The key decoder on raw terminal bytes: what xterm, rxvt, the Linux console and
// tmux send, split sequences, a lone Esc, Alt keys, typed UTF-8 characters with
// their combining marks, and bracketed pastes.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::KeyDecoder;
using platform::KeyPress;

// A key as the test writes it: its DOS text, "ESC" for a trapped Esc, "REFUSED" for
// a character the code page lacks, and "p" before a pasted key.
std::string describe(const KeyPress& key) {
    // The order matters: a trapped Esc carries no text and would otherwise come out as an empty
    // string.
    if (key.trappedEscape) return "ESC";
    if (key.refused) return key.pasted ? "p REFUSED" : "REFUSED";
    std::string out;
    // Taken as unsigned, so that a code page byte such as 0x84 prints as 132 and not as a negative
    // number.
    for (unsigned char byte : key.text) {
        if (!out.empty()) out += ' ';
        out += std::to_string(byte);
    }
    return key.pasted ? "p" + out : out;
}

// Feeds the bytes, then lets the input settle, and lists every key.
std::vector<std::string> keysOf(const std::string& bytes, platform::KeySequences known = {}) {
    // A fresh decoder for each call, so no half sequence or open paste leaks from one case to the
    // next.
    KeyDecoder decoder(std::move(known));
    decoder.feed(bytes);
    std::vector<std::string> keys;
    while (auto key = decoder.next(true)) keys.push_back(describe(*key));
    return keys;
}

// The bytes are a std::string and not a C string because input may hold a zero byte, as Ctrl+@
// does. An expected "0 72" is one key of two bytes, a zero and a scan code.
struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> keys;
};

// Literals are broken after some hex escapes because C++ would read on: \x1b followed directly by
// d would become one oversized escape. In xterm's modified forms the parameter is 1 plus Shift 1,
// Alt 2 and Ctrl 4, so 1;5D is Ctrl+Left. The overlong forms \xc1\xa1 and \xe0\x81\xa1 would both
// work out to 0x61, the letter a, yet must yield nothing. In the paste cases a run of line breaks
// gives one blank, while a tab gives a blank of its own.
const Case CASES[] = {
    {"printable keys", "a7 ~", {"97", "55", "32", "126"}},
    {"Enter", "\r", {"13"}},
    {"a line feed is Enter, and so is a line end sent as CR LF", "\n\r\n\r\r", {"13", "13", "13", "13"}},
    {"Backspace as DEL", "\x7f", {"8"}},
    {"Backspace as ^H", "\b", {"8"}},
    {"Tab", "\t", {"9"}},
    {"Ctrl+letters keep their codes", "\x01\x1a", {"1", "26"}},
    {"cursor keys in normal mode", "\x1b[A\x1b[B\x1b[D\x1b[C", {"0 72", "0 80", "0 75", "0 77"}},
    {"cursor keys in application mode", "\x1bOA\x1bOB\x1bOD\x1bOC", {"0 72", "0 80", "0 75", "0 77"}},
    {"Home and End as xterm sends them", "\x1b[H\x1b[F\x1bOH\x1bOF", {"0 71", "0 79", "0 71", "0 79"}},
    {"editing keys as CSI n ~", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
     {"0 71", "0 82", "0 83", "0 79", "0 73", "0 81"}},
    {"rxvt's Home and End", "\x1b[7~\x1b[8~", {"0 71", "0 79"}},
    {"F1-F4 as SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {"0 59", "0 60", "0 61", "0 62"}},
    {"F1-F10 as CSI n ~", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {"0 59", "0 60", "0 61", "0 62", "0 63", "0 64", "0 65", "0 66", "0 67", "0 68"}},
    {"F11 and F12", "\x1b[23~\x1b[24~", {"0 133", "0 134"}},
    {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {"0 59", "0 60", "0 61", "0 62", "0 63"}},
    {"modified cursor keys CSI 1;m X", "\x1b[1;5D\x1b[1;5C\x1b[1;3A\x1b[1;2B", {"0 115", "0 116", "0 152", "0 80"}},
    {"modified editing and function keys", "\x1b[3;5~\x1b[5;5~\x1b[1;2P\x1b[15;5~", {"0 147", "0 132", "0 84", "0 98"}},
    {"rxvt's modified keys", "\x1bOd\x1b[c\x1b[3^", {"0 115", "0 77", "0 147"}},
    {"Shift+Tab", "\x1b[Z", {"0 15"}},
    {"keypad in application mode", "\x1bOp\x1bOy\x1bOk\x1bOM", {"48", "57", "43", "13"}},
    {"Alt+letter by its scan code", "\x1b" "d\x1b" "D\x1b" "q\x1b" "m", {"0 32", "0 32", "0 16", "0 50"}},
    {"Alt+digits, minus and equals", "\x1b" "1\x1b" "0\x1b-\x1b=", {"0 120", "0 129", "0 130", "0 131"}},
    {"Alt+O alone", "\x1bO", {"0 24"}},
    {"Alt with a key the keyboard gives nothing for", "\x1b,x", {"120"}},
    {"a lone Esc is trapped", "\x1b", {"ESC"}},
    {"two Escs are two Escs", "\x1b\x1b", {"ESC", "ESC"}},
    {"Esc before a sequence", "\x1b\x1b[A", {"ESC", "0 72"}},
    {"UTF-8 letters of the code page", "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f\xc3\xa9\xc3\x84\xc2\xa3",
     {"132", "148", "129", "225", "130", "142", "156"}},
    {"UTF-8 characters outside the code page are refused", "\xe2\x82\xac" "a\xf0\x9f\x98\x80",
     {"REFUSED", "97", "REFUSED"}},
    {"invalid UTF-8 is dropped", "\xff\xc3" "a", {"97"}},
    {"an overlong form is no character", "\xc1\xa1\xe0\x81\xa1" "b", {"98"}},
    {"unknown sequences are dropped whole", "\x1b[99~\x1b[?1;2c\x1b[Ix", {"120"}},
    {"decomposed letters are composed", "a\xcc\x88" "U\xcc\x88" "e\xcc\x81" "c\xcc\xa7" "n\xcc\x83" "A\xcc\x8a" "i\xcc\x82" "o\xcc\x80",
     {"132", "154", "130", "135", "164", "143", "140", "149"}},
    {"a letter the code page has no composed form of is refused whole", "x\xcc\x88" "a", {"REFUSED", "97"}},
    {"two marks on a letter are refused whole", "a\xcc\x88\xcc\x81" "b", {"REFUSED", "98"}},
    {"a mark after a precomposed letter is refused with it", "\xc3\xa4\xcc\x81", {"REFUSED"}},
    {"a mark without a letter is refused", "\xcc\x88" "a", {"REFUSED", "97"}},
    {"a mark does not join a control key", "\r\xcc\x88", {"13", "REFUSED"}},
    {"the ohm and angstrom signs are omega and A with ring", "\xe2\x84\xa6\xe2\x84\xab", {"234", "143"}},
    {"a paste is pasted characters without controls, a tab a blank",
     "x\x1b[200~Ka\x1b\x7f\x03" "b\tc\x1b[201~y", {"120", "p75", "p97", "p98", "p32", "p99", "121"}},
    {"a line break in a paste is a blank", "\x1b[200~erste Zeile\nzweite\x1b[201~",
     {"p101", "p114", "p115", "p116", "p101", "p32", "p90", "p101", "p105", "p108", "p101", "p32", "p122", "p119",
      "p101", "p105", "p116", "p101"}},
    {"a run of line breaks is one blank, also with controls in it",
     "\x1b[200~a\r\n\n\r\x03\nb\n\tc\r\x1b[201~\r", {"p97", "p32", "p98", "p32", "p32", "p99", "p32", "13"}},
    {"a paste composes and refuses once", "\x1b[200~a\xcc\x88\xe2\x82\xac\xe2\x82\xac" "b\x1b[201~\xe2\x82\xac",
     {"p132", "p REFUSED", "p98", "REFUSED"}},
    {"Esc, keys and sequences inside a paste are text", "\x1b[200~\x1b[Aq\x1b\x1b[201~", {"p91", "p65", "p113"}},
    {"a paste end without a start is dropped", "\x1b[201~z", {"122"}},
    {"a control byte cuts a sequence short", "\x1b[1\r", {"13"}},
    {"Ctrl+@", std::string(1, '\0'), {"0 3"}},
};

// Each case is fed in one go and read as settled input, so a sequence left open at its end is
// decided at once: a lone Esc becomes a key, and Esc O becomes Alt+O.
TEST(KeyDecoder, DecodesEveryFormToDosKeyTexts) {
    for (const Case& c : CASES) EXPECT_EQ(keysOf(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, TakesTheTerminalsOwnSequencesFirst) {
    // A terminal whose description gives F1 an unusual sequence.
    const platform::KeySequences known = {{"\x1b[99z", platform::extendedKeyText(59)}};
    // The same bytes are decoded with and without the description. Without it the sequence is
    // unknown and vanishes whole, leaving no stray characters behind.
    EXPECT_EQ(keysOf("\x1b[99z", known), std::vector<std::string>{"0 59"});
    EXPECT_EQ(keysOf("\x1b[99z", {}), std::vector<std::string>{});
}

TEST(KeyDecoder, WaitsForTheRestOfASplitSequence) {
    // Each first part is the beginning of something longer, and some could also stand for a key of
    // their own, such as Esc or Alt+O. The last two pairs split a two-byte and a three-byte UTF-8
    // character.
    const std::vector<std::vector<std::string>> splits = {
        {"\x1b", "[A"}, {"\x1b[", "A"}, {"\x1b[1", "5~"}, {"\x1b[1;", "5C"}, {"\x1bO", "P"},
        {"\x1b[", "[A"}, {"\xc3", "\xa4"}, {"\xe2\x95", "\x90"},
    };
    for (const auto& parts : splits) {
        KeyDecoder decoder;
        decoder.feed(parts[0]);
        // Passing false says that more bytes may follow, so the decoder must hold the part back
        // and report itself undecided instead of guessing.
        EXPECT_FALSE(decoder.next(false).has_value()) << testing::PrintToString(parts[0]);
        EXPECT_TRUE(decoder.undecided());
        decoder.feed(parts[1]);
        // The second part completes the key, so it comes out without waiting for the input to
        // settle.
        auto key = decoder.next(false);
        ASSERT_TRUE(key.has_value()) << testing::PrintToString(parts[0] + parts[1]);
        EXPECT_FALSE(key->trappedEscape);
        // Nothing may be left over: had the first part been kept as well, it would surface here as
        // a second key.
        EXPECT_FALSE(decoder.next(true).has_value());
    }
}

TEST(KeyDecoder, LoneEscIsDecidedOnlyWhenTheInputHasSettled) {
    KeyDecoder decoder;
    // The letter before the Esc is not held up by it; just the Esc waits.
    decoder.feed("a\x1b");
    auto first = decoder.next(false);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->text, "a");
    EXPECT_FALSE(decoder.next(false).has_value());
    // Settling turns the waiting Esc into a key that is marked by its flag and has empty text, and
    // the decoder has nothing pending afterwards.
    auto escape = decoder.next(true);
    ASSERT_TRUE(escape.has_value());
    EXPECT_TRUE(escape->trappedEscape);
    EXPECT_TRUE(escape->text.empty());
    EXPECT_FALSE(decoder.undecided());
}

TEST(KeyDecoder, PasteSplitAcrossReadsStaysOnePaste) {
    // Terminals deliver a long paste in pieces: a marker, a character or a letter
    // and its mark, or a run of line breaks, may be cut apart.
    const std::string paste = "\x1b[200~Ba\xcc\x88r\r\n\nx\x1b[201~!";
    // The a and its mark make one 132, the \r\n\n makes one blank, and the exclamation mark after
    // the end marker is no longer pasted.
    const std::vector<std::string> expected = {"p66", "p132", "p114", "p32", "p120", "33"};
    // The paste has 22 bytes and is cut at each of the 21 places between them, so both parts hold
    // at least one byte.
    for (std::size_t cut = 1; cut < paste.size(); ++cut) {
        KeyDecoder decoder;
        std::vector<std::string> keys;
        // Between the parts the keys are read with false: a cut between the a and its mark must
        // not let out a bare p97, and one inside the line breaks must not give a second blank.
        decoder.feed(paste.substr(0, cut));
        while (auto key = decoder.next(false)) keys.push_back(describe(*key));
        // Whatever the first part left open, be it a marker, a mark or a blank, has to carry over
        // in the decoder's state. The last pass, with true, collects what is still held back at
        // the end.
        decoder.feed(paste.substr(cut));
        while (auto key = decoder.next(false)) keys.push_back(describe(*key));
        while (auto key = decoder.next(true)) keys.push_back(describe(*key));
        EXPECT_EQ(keys, expected) << "cut after " << cut;
    }
}

// Once the input has settled, the lead byte is given up without producing a key. The b fed
// afterwards must come out as itself, which shows that the dropped byte does not linger and spoil
// the next character.
TEST(KeyDecoder, HalfACharacterThatNeverEndsIsDropped) {
    KeyDecoder decoder;
    decoder.feed("\xc3");
    EXPECT_FALSE(decoder.next(true).has_value());
    EXPECT_FALSE(decoder.undecided());
    decoder.feed("b");
    EXPECT_EQ(decoder.next(false)->text, "b");
}

}  // namespace
