// The stats command: the data file's level picture and, from its learning journal,
// a calendar of the answers per day, the weekly answers and first-try share, the
// streak of days with practice and the vocables missed most often, drawn as text
// (in colour on a terminal) or written as tab-separated tables.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "cli/command.h"

namespace cli {

// The two ways of printing the figures.
enum class StatsFormat { TEXT, TSV };

// What the stats command was asked for.
struct StatsRequest {
    int weeks = 12;                        // weeks of the calendar, the current one last
    StatsFormat format = StatsFormat::TEXT;
    std::string dataFile;                  // corrected DOS name
};

// Answers of one day by their outcome.
struct DayTally {
    long right = 0;
    long hinted = 0;
    long wrong = 0;
    long answers() const { return right + hinted + wrong; }
};

// How often one vocable (vocable 1, a tab, vocable 2) was not right at the first try.
struct Misses {
    long wrong = 0;
    long hinted = 0;
};

// Looks up vocable texts without making a string of them.
struct VocableHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// What a journal tells: every day with answers (by day number), the misses by
// vocable, and the lines that could not be read.
struct JournalFigures {
    std::unordered_map<long, DayTally> days;
    std::unordered_map<std::string, Misses, VocableHash, std::equal_to<>> misses;
    long skipped = 0;
};

// Reads a journal's text; its header lines and empty lines are passed over.
JournalFigures readJournal(std::string_view text);
// The day number (days since 1970-01-01) of a date "YYYY-MM-DD"; negative for a
// text that is no such date, and for a date before 1970, which no journal holds.
long dayNumber(std::string_view date);

// Prints the figures; the exit status, or a CommandFailure.
int showStats(const StatsRequest& request, const Streams& streams);

}  // namespace cli
