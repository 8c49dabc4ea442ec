// Helpers for scripting test runs: fixture files, the keys of the set-up screen,
// typed answers and the status levels found in the data file afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace learning_tests {

// One vocable of a fixture file.
struct Vocable {
    int status;
    std::string vocable1, affix1, vocable2, affix2;
};

// The three vocables most scenarios use.
inline const std::vector<Vocable> ANIMALS = {
    {1, "Haus", "das", "house", "the"},
    {1, "Hund", "der", "dog", "the"},
    {5, "Katze", "die", "cat", "a"},
};

inline std::string fileOf(const std::vector<Vocable>& vocables) {
    std::string bytes;
    for (const Vocable& v : vocables)
        bytes += testing_support::recordBytes(v.status, v.vocable1, v.affix1, v.vocable2, v.affix2);
    return bytes;
}

// A file of `count` vocables "Wort<k>" / "word<k>", all of one level.
inline std::string numberedFile(int count, int status = 1) {
    std::vector<Vocable> vocables;
    for (int k = 1; k <= count; ++k) {
        const std::string n = std::to_string(k);
        vocables.push_back({status, "Wort" + n, "", "word" + n, ""});
    }
    return fileOf(vocables);
}

// The answers of the set-up screen, as keys.
struct SetUpKeys {
    std::string direction = "1";
    std::string showAffix = "N";
    std::string hintLetters = "3";
    std::string first = "1";
    std::string last = "3";
    std::string once = "N";
    std::string modifyStatus = "N";
};

inline void typeLine(testing_support::ProgramRun& program, const std::string& text) {
    program.host.type(text);
    program.host.typeKey(testing_support::ENTER);
}

// From the start of the program to main menu item 3, the random numbers of the run
// scripted once the intro has drawn its own.
inline void openTestRun(testing_support::ProgramRun& program, const std::vector<double>& random = {}) {
    program.skipIntro();
    testing_support::VirtualHost& host = program.host;
    host.doAt([&host, random] { host.scriptRandom(random); }, 0.5);
    program.host.type("3");
}

// The keys of the whole set-up screen after main menu item 3, up to the first question.
inline void typeSetUp(testing_support::ProgramRun& program, const SetUpKeys& keys) {
    program.host.type("N");  // keep the data file
    program.host.type(keys.direction);
    program.host.type(keys.showAffix);
    program.host.type(keys.hintLetters);
    typeLine(program, keys.first);
    typeLine(program, keys.last);
    program.host.type(keys.once);
    program.host.type(" ");  // the log notice
    program.host.type(keys.modifyStatus);
}

// Writes the file, opens the test run and types the set-up.
inline void startRun(testing_support::ProgramRun& program, const std::vector<Vocable>& vocables,
                     const SetUpKeys& keys, const std::vector<double>& random) {
    program.directory.writeFile("VOCABLE.DAT", fileOf(vocables));
    openTestRun(program, random);
    typeSetUp(program, keys);
}

// The status level of record k as the data file holds it.
inline int storedStatus(const testing_support::ProgramRun& program, int k) {
    const std::string bytes = program.directory.readFile("VOCABLE.DAT");
    const std::size_t at = static_cast<std::size_t>(k - 1) * 122;
    if (bytes.size() < at + 2) return -99999;
    const auto low = static_cast<std::uint8_t>(bytes[at]);
    const auto high = static_cast<std::uint8_t>(bytes[at + 1]);
    return static_cast<std::int16_t>(low | (high << 8));
}

// A text padded with blanks to the 30 characters of a field.
inline std::string padded(std::string text) {
    text.resize(30, ' ');
    return text;
}

// The tones of a sweep are recognised by their first frequency.
inline int tonesAt(const testing_support::ProgramRun& program, double hertz) {
    int count = 0;
    for (const auto& tone : program.host.tones())
        if (tone.hertz == hertz) ++count;
    return count;
}

}  // namespace learning_tests
