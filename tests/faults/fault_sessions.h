// The sessions that the fault sweeps drive: one row per activity that writes a data
// file or prints, each a fixture, the keys from start-up through the activity back to
// the main menu, and the file it changes. A run broken off at any file operation must
// leave that file as it was, as the row leaves it, or (for a loop over records made
// durable at its end) with a prefix of the new records in place or appended, or (for
// a printout) with what it held before and whole pieces of the printout after it.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/host.h"
#include "support/program_run.h"
#include "support/virtual_host.h"

namespace fault_tests {

struct SessionKind {
    const char* name;
    std::string fixture;  // VOCABLE.DAT before the run ("" for none: start-up creates it)
    std::function<void(testing_support::VirtualHost&)> keys;
    const char* file;          // the file the activity writes
    std::string before;        // its content before the run ("" for a new file)
    std::string result;        // and after it
    const char* successText;   // what the activity shows once its change is done
    bool bulk;                 // records written one by one, synced once at the end
    // For a printout: the pieces it sends to the printer in order; the file may then
    // hold `before` and any number of whole pieces, never a torn one.
    std::vector<std::string> pieces = {};
};

// Test names and failure reports show a session by its name.
inline void PrintTo(const SessionKind& kind, std::ostream* out) { *out << kind.name; }

inline std::string record(int status, const std::string& vocable1, const std::string& vocable2) {
    return testing_support::recordBytes(status, vocable1, "", vocable2, "");
}

inline std::string records(const std::vector<int>& levels) {
    std::string bytes;
    for (std::size_t k = 1; k <= levels.size(); ++k)
        bytes += record(levels[k - 1], "Wort" + std::to_string(k), "word" + std::to_string(k));
    return bytes;
}

inline void typeLine(testing_support::VirtualHost& host, const std::string& text) {
    host.type(text);
    host.typeKey(testing_support::ENTER);
}

// Main menu item 1 with the duplicate warning on: one vocable appended.
inline void addKeys(testing_support::VirtualHost& host) {
    host.type("1");
    host.type("Y");
    for (const char* text : {"Maus", "", "mouse", ""}) typeLine(host, text);
    host.type("y");
    host.type("q");
}

// Main menu item 2: vocable 2 changed in place.
inline void modifyKeys(testing_support::VirtualHost& host) {
    host.type("2");
    typeLine(host, "2");
    host.type("Y");
    for (const std::string& key : {testing_support::HOME, testing_support::INS}) host.typeKey(key);
    host.type("X");
    host.typeKey(testing_support::PGDN);
    host.type("y");
    host.type("q");
}

// Main menu item 3: every level of vocables 2 to 5 set to 1 before the test run,
// which is then left with Esc at its first question.
inline void statusChangeKeys(testing_support::VirtualHost& host) {
    host.type("3");
    host.type("N1N3");
    typeLine(host, "2");
    typeLine(host, "5");
    host.type("N y");
    host.type("y");
    host.type("N");
    host.pressEscape();
    host.typeKey(testing_support::ENTER);
}

// Main menu item 5 over vocables 2 to 4, listed first; the browser left with Space,
// no printout, and the listed records copied to the end of EXTRACT.DAT.
inline void outputCopyKeys(testing_support::VirtualHost& host) {
    host.type("5");
    typeLine(host, "2");
    typeLine(host, "4");
    host.type("Y  ");
    host.type("NY");
    typeLine(host, "extract");
    host.type("  ");
}

// Utilities item 1 with COPY.DAT as target: the vocable chosen by number, the action
// key on it, then back to the main menu.
inline void vocableActionKeys(testing_support::VirtualHost& host, const std::string& number, const char* action) {
    host.type("6");
    host.type("1");
    typeLine(host, "copy");
    host.type(" ");
    typeLine(host, number);
    host.type(action);
    host.type("q");
    host.type("8");
}

inline void deleteKeys(testing_support::VirtualHost& host) { vocableActionKeys(host, "2", "d"); }
inline void copyVocableKeys(testing_support::VirtualHost& host) { vocableActionKeys(host, "3", "y"); }

// Utilities item 3: sorted by status level, the list left with Space, no further
// sort, the new order written back, then back to the main menu.
inline void sortKeys(testing_support::VirtualHost& host) {
    host.type("6");
    host.type("3");
    host.type("3");
    host.type(" ");
    host.type("n");
    host.type("y");
    host.type(" ");
    host.type("8");
}

// Vocable k of a fixture made by `records`, with its level.
inline std::string numberedRecord(int k, int level) {
    return record(level, "Wort" + std::to_string(k), "word" + std::to_string(k));
}

// The existing target of the two copy rows.
inline const std::string OUTPUT_TARGET = record(2, "Haus", "house") + record(3, "Baum", "tree");

// Main menu item 5 over vocables 1 to 2, not listed first, printed directly.
inline void directPrintoutKeys(testing_support::VirtualHost& host) {
    host.type("5");
    typeLine(host, "1");
    typeLine(host, "2");
    host.type("NP ");
}

// Utilities item 4, the table printed, then back to the main menu.
inline void asciiPrintoutKeys(testing_support::VirtualHost& host) {
    host.type("64P ");
    host.type(" 8");
}

inline std::string glyph(int code) {
    std::string bytes;
    platform::appendUtf8(bytes, platform::glyphOf(static_cast<std::uint8_t>(code)));
    return bytes;
}

inline std::string rule(int code) {
    std::string line;
    for (int i = 0; i < 79; ++i) line += glyph(code);
    return line;
}

inline std::string padded(const std::string& text) { return text + std::string(30 - text.size(), ' '); }

// The direct printout of vocables 1 and 2 of records({1, 4, 5}): each line's text,
// then its line end.
inline std::vector<std::string> directPrintoutPieces() {
    std::vector<std::string> lines = {
        rule(205),
        "                     VOCABLE LIST  (Nr. 1 - 2 )",
        "  Vocable Language 1              Vocable Language 2              Voc. Nr.",
        "  (Affix Language 1)              (Affix Language 2)              (Status Nr.)",
        std::string(79, '_'),
        "",
    };
    for (int k = 1; k <= 2; ++k) {
        const std::string number = " " + std::to_string(k) + " ";
        const std::string level = " " + std::to_string(k == 1 ? 1 : 4) + " ";
        lines.push_back(" " + padded("Wort" + std::to_string(k)) + " = " + padded("word" + std::to_string(k)) +
                        " Nr." + number);
        lines.push_back(" " + padded("") + "   " + padded("") + " (Status" + level + ")");
        lines.push_back(rule(196));
    }
    std::vector<std::string> pieces;
    for (const std::string& line : lines) {
        pieces.push_back(line);
        pieces.push_back("\n");
    }
    return pieces;
}

// The printed code table: one entry of 10 characters a piece, the printer's line
// break going out with the entry that starts the next line.
inline std::vector<std::string> asciiTablePieces() {
    std::vector<std::string> pieces;
    for (int code = 32; code <= 255; ++code) {
        const std::string entry =
            " " + std::to_string(code) + " " + (code < 100 ? " = " : "= ") + glyph(code) + "  ";
        pieces.push_back((code > 32 && (code - 32) % 8 == 0 ? "\n" : "") + entry);
    }
    return pieces;
}

inline std::string joined(const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    return text;
}

// What PRINTER.TXT holds before the printer rows: an earlier printout that must stay.
inline const std::string EARLIER_PRINTOUT = "an earlier printout\n";

// Activities that write a data file, and printouts. A copy names its target as the
// file it writes, a printout PRINTER.TXT; the data file itself must then stay as it was.
inline const std::vector<SessionKind>& sessionKinds() {
    static const std::vector<SessionKind> kinds = {
        {"AddToANewFile", "", addKeys, "VOCABLE.DAT", "", record(1, "Maus", "mouse"), "has been saved !", false},
        {"Add", records({1, 4, 5}), addKeys, "VOCABLE.DAT", records({1, 4, 5}),
         records({1, 4, 5}) + record(1, "Maus", "mouse"), "has been saved !", false},
        {"Modify", records({1, 4, 5}), modifyKeys, "VOCABLE.DAT", records({1, 4, 5}),
         records({1}) + record(1, "XWort2", "word2") + records({1, 4, 5}).substr(244), "SAVED to file", false},
        {"StatusChange", records({3, 7, 3, 12, 0, 3}), statusChangeKeys, "VOCABLE.DAT", records({3, 7, 3, 12, 0, 3}),
         records({3, 1, 1, 1, 1, 3}), "Changes DONE !", true},
        {"OutputCopyIntoAnExistingFile", records({1, 4, 5, 2, 3}), outputCopyKeys, "EXTRACT.DAT", OUTPUT_TARGET,
         OUTPUT_TARGET + records({1, 4, 5, 2, 3}).substr(122, 3 * 122), "End of Procedure", true},
        {"DeleteAVocable", records({1, 4, 5, 2, 3}), deleteKeys, "VOCABLE.DAT", records({1, 4, 5, 2, 3}),
         numberedRecord(1, 1) + numberedRecord(5, 3) + numberedRecord(3, 5) + numberedRecord(4, 2),
         "has been DELETED", false},
        {"CopyAVocable", records({1, 4, 5, 2, 3}), copyVocableKeys, "COPY.DAT", OUTPUT_TARGET,
         OUTPUT_TARGET + numberedRecord(3, 5), "has been COPIED to NEW FILE", false},
        {"SortWriteBack", records({4, 1, 5, 2}), sortKeys, "VOCABLE.DAT", records({4, 1, 5, 2}),
         numberedRecord(2, 1) + numberedRecord(4, 2) + numberedRecord(1, 4) + numberedRecord(3, 5),
         "DATA was successfully SORTED", false},
        {"DirectPrintout", records({1, 4, 5}), directPrintoutKeys, "PRINTER.TXT", EARLIER_PRINTOUT,
         EARLIER_PRINTOUT + joined(directPrintoutPieces()), "Printing successfully completed", true,
         directPrintoutPieces()},
        {"AsciiTablePrintout", records({1, 4, 5}), asciiPrintoutKeys, "PRINTER.TXT", EARLIER_PRINTOUT,
         EARLIER_PRINTOUT + joined(asciiTablePieces()), "Printing done", true, asciiTablePieces()},
    };
    return kinds;
}

// The contents a run broken off anywhere may leave.
inline bool acceptable(const SessionKind& kind, const std::string& file) {
    if (file == kind.before || file == kind.result) return true;
    if (!kind.bulk) return false;
    if (!kind.pieces.empty()) {
        std::string printed = kind.before;
        for (const std::string& piece : kind.pieces)
            if (file == (printed += piece)) return true;
        return false;
    }
    for (std::size_t at = 0; at <= kind.result.size(); at += 122) {
        const std::string rest = at < kind.before.size() ? kind.before.substr(at) : "";
        if (file == kind.result.substr(0, at) + rest) return true;
    }
    return false;
}

// The files as the session expects them before its run, and nothing else: what a
// run broken off left behind (a temporary file, a created target) is removed.
inline void prepareFiles(const testing_support::TempDirectory& directory, const SessionKind& kind) {
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) std::filesystem::remove(entry.path());
    auto place = [&](const std::string& name, const std::string& bytes) {
        if (bytes.empty())
            std::filesystem::remove(directory.path() / name);
        else
            directory.writeFile(name, bytes);
    };
    place("VOCABLE.DAT", kind.fixture);
    if (std::string(kind.file) != "VOCABLE.DAT") place(kind.file, kind.before);
}

// Start-up, the intro skipped, then the session's keys.
inline void scriptSession(testing_support::VirtualHost& host, const SessionKind& kind) {
    host.typeKey(" ", 6.0);
    kind.keys(host);
}

}  // namespace fault_tests
