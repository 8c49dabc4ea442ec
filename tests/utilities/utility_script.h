// Helpers for the file utilities' scenarios: fixture files of distinct vocables,
// the way through the menus to a utility, typed lines and the records of a file.
#pragma once

#include <string>
#include <vector>

#include "support/program_run.h"

namespace utilities_tests {

constexpr std::size_t RECORD = 122;

// Record k of a fixture: every field names k, the status is k's level.
inline std::string numberedRecord(long k) {
    const std::string n = std::to_string(k);
    return testing_support::recordBytes(static_cast<int>(k % 9) + 1, "Wort" + n, "der" + n, "word" + n, "the" + n);
}

inline std::string numberedFile(long count) {
    std::string bytes;
    for (long k = 1; k <= count; ++k) bytes += numberedRecord(k);
    return bytes;
}

// Record k (from 1) of a file's bytes.
inline std::string recordOf(const std::string& file, long k) {
    return file.substr(static_cast<std::size_t>(k - 1) * RECORD, RECORD);
}

inline void typeLine(testing_support::ProgramRun& program, const std::string& text) {
    program.host.type(text);
    program.host.typeKey(testing_support::ENTER);
}

// From the start of the program to an item of the utilities menu.
inline void openUtility(testing_support::ProgramRun& program, const std::string& item) {
    program.skipIntro();
    program.host.type("6");
    program.host.type(item);
}

// True when the utilities menu waits for its choice.
inline bool showsUtilitiesMenu(const testing_support::ProgramRun& program) {
    return program.text(22, 4, 64) == "                                     Input number ( 1 - 8 )  :  ";
}

// The hertz of the tones played from the index on.
inline std::vector<double> hertzFrom(const testing_support::ProgramRun& program, std::size_t first) {
    std::vector<double> played;
    for (std::size_t i = first; i < program.host.tones().size(); ++i) played.push_back(program.host.tones()[i].hertz);
    return played;
}

// How often a sweep starting at the hertz was played.
inline int sweepsAt(const testing_support::ProgramRun& program, double hertz) {
    int count = 0;
    for (const auto& tone : program.host.tones())
        if (tone.hertz == hertz) ++count;
    return count;
}

}  // namespace utilities_tests
