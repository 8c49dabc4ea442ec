// Small helpers for scripting the entry form: key lists, whole vocables, fields.
#pragma once

#include <string>
#include <vector>

#include "support/program_run.h"

namespace editing_tests {

// Types each entry: an extended key as one key, a text one byte after the other.
inline void typeAll(testing_support::ProgramRun& program, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (!key.empty() && key[0] == '\0')
            program.host.typeKey(key);
        else
            program.host.type(key);
    }
}

// Types the four texts of an empty form, each ended by Enter; the last Enter ends the form.
inline void typeVocable(testing_support::ProgramRun& program, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        program.host.type(text);
        program.host.typeKey(testing_support::ENTER);
    }
}

// A text padded with blanks to the 30 characters of a field.
inline std::string padded(const std::string& text) {
    std::string field = text;
    field.resize(30, ' ');
    return field;
}

}  // namespace editing_tests
