// Helpers for scripting the listings: fixture files, the keys that reach the range
// screen, the browser and the output dialog, printer lines as UTF-8, sweeps found in
// the tone log, and a run in a child process for file-size limits.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace listing_tests {

// One vocable of a fixture file.
struct Vocable {
    int status;
    std::string vocable1, affix1, vocable2, affix2;
};

inline std::string fileOf(const std::vector<Vocable>& vocables) {
    std::string bytes;
    for (const Vocable& v : vocables)
        bytes += testing_support::recordBytes(v.status, v.vocable1, v.affix1, v.vocable2, v.affix2);
    return bytes;
}

// A file of `count` vocables "Wort<k>" / "word<k>" with status k % 9 + 1.
inline std::string numberedFile(int count) {
    std::vector<Vocable> vocables;
    for (int k = 1; k <= count; ++k) {
        const std::string n = std::to_string(k);
        vocables.push_back({k % 9 + 1, "Wort" + n, "das", "word" + n, "the"});
    }
    return fileOf(vocables);
}

inline void typeLine(testing_support::ProgramRun& program, const std::string& text) {
    program.host.type(text);
    program.host.typeKey(testing_support::ENTER);
}

// Main menu item 5 with the two limits typed.
inline void openRange(testing_support::ProgramRun& program, const std::string& start, const std::string& end) {
    program.skipIntro();
    program.host.type("5");
    typeLine(program, start);
    typeLine(program, end);
}

// Main menu item 5 over the whole fixture, listed first: the browser.
inline void openBrowser(testing_support::ProgramRun& program, const std::string& file, int last) {
    program.directory.writeFile("VOCABLE.DAT", file);
    openRange(program, "1", std::to_string(last));
    program.host.type("Y");
}

// The browser left with Space and its closing message answered: the output dialog.
inline void openOutput(testing_support::ProgramRun& program, const std::string& file, int last) {
    openBrowser(program, file, last);
    program.host.type("  ");
}

// A text padded with blanks to the 30 characters of a field.
inline std::string padded(std::string text) {
    text.resize(30, ' ');
    return text;
}

// A printer line: code-page text turned into the UTF-8 that PRINTER.TXT holds,
// ended by its line end. Only the characters the fixtures use are mapped.
inline std::string printed(const std::string& text) {
    std::string utf8;
    for (char ch : text) {
        switch (static_cast<unsigned char>(ch)) {
            case 205: utf8 += "\xE2\x95\x90"; break;  // double rule
            case 196: utf8 += "\xE2\x94\x80"; break;  // single rule
            case 0x84: utf8 += "\xC3\xA4"; break;     // a with diaeresis
            case 0x94: utf8 += "\xC3\xB6"; break;     // o with diaeresis
            case 0x81: utf8 += "\xC3\xBC"; break;     // u with diaeresis
            default: utf8 += ch;
        }
    }
    return utf8 + "\n";
}

inline std::string rule(char ch) { return std::string(79, ch); }

// The record numbers in the browser's " Nr." column on rows 3 to 20, top to bottom.
inline std::vector<int> shownEntries(const testing_support::ProgramRun& program) {
    std::vector<int> entries;
    for (int row = 3; row <= 20 && program.text(row, 64, 4) == " Nr."; ++row)
        entries.push_back(std::stoi(program.text(row, 68, 6)));
    return entries;
}

// Requests of a sweep's first tone in the log.
inline int tonesAt(const testing_support::ProgramRun& program, double hertz) {
    int count = 0;
    for (const auto& tone : program.host.tones())
        if (tone.hertz == hertz) ++count;
    return count;
}

// Types the keys that start a printout with the printer file limited to 1,500 bytes,
// so that the printer runs out of paper; at the printer condition's key the limit
// is lifted and the key given, and the program runs on. The message the condition
// showed on row 22, or "no limit" when none could be set. For a child (inChild).
inline std::string printUntilOutOfPaper(testing_support::ProgramRun& program, const std::string& keysToPrint) {
    const rlimit limit{1500, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
    program.host.type(keysToPrint);
    std::string message;
    program.host.doAt([&] {
        message = program.text(22, 4, 75);
        const rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &lifted);
    });
    program.host.type(" ");
    program.run();
    return message;
}

// The printer condition's message, as row 22 from column 4 shows it.
inline const char* const OUT_OF_PAPER = " Printer without paper  *** PAPIER NEEDED ! ***  Hit any key when ready ***";

// Runs a check in a forked child (for limits that must not reach the test process);
// the child's report, empty when all was well.
inline std::string inChild(const std::function<std::string()>& check) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no child";
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::string report = check();
        (void)!::write(pipeEnds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed: " + report;
    return report;
}

}  // namespace listing_tests
