// The stats command: the data file counted by level, the journal read line by line
// into days and misses, and the figures drawn as text or written as TSV tables.
#include "cli/learning_stats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "cli/compact_text_map.h"
#include "data/vocable_record.h"
#include "learning/learning_journal.h"
#include "learning/level_control.h"
#include "platform/code_page.h"
#include "platform/command_io.h"
#include "platform/journal_file.h"

namespace cli {

namespace {

// takeLine reads the columns by index: 0 the time stamp, 1 a "1" or a "2", 2 and 3 the two
// vocables, 4 the outcome, 5 and 6 two status values.
constexpr int JOURNAL_FIELDS = 7;
constexpr int SHADES = 5;
constexpr int MOST_MISSED = 10;
constexpr int DAYS_PER_WEEK = 7;
// Only for tests: the date taken as today, "YYYY-MM-DD".
constexpr const char* TODAY_VARIABLE = "LINGOTRAXER_TODAY";

constexpr const char* WEEKDAYS[DAYS_PER_WEEK] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// The calendar's shades from no answers to the most, and their 256-colour numbers.
constexpr const char* SHADE_GLYPHS[SHADES] = {"\u00b7", "\u2591", "\u2592", "\u2593", "\u2588"};
constexpr int SHADE_COLOURS[SHADES] = {240, 22, 28, 34, 46};
constexpr const char* FULL_BLOCK = "\u2588";

// The vocables of the data file counted by status level.
struct LevelCounts {
    // Index 0 stays 0, so the maximum taken over the whole array in levelPicture is that of levels
    // 1 to 9.
    std::array<long, learning::STATUS_MAX + 1> atLevel{};  // index 1 to 9
    long other = 0;                                    // stored levels outside 1 to 9
    long total = 0;
};

// The vocables of the data file (vocable 1, a tab, vocable 2), each once, with how
// often the journal says each was missed.
using FileVocables = CompactTextMap<Misses>;

// Everything the command prints.
struct Figures {
    LevelCounts levels;
    bool journalFound = false;
    JournalFigures journal;          // its misses stand with the file's vocables
    FileVocables vocablesInFile;
    long today = 0;
    long firstDay = 0;  // the Monday that opens the calendar
};

// --- reading ---------------------------------------------------------------------

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits that isDigits has passed. A number too big for an int would leave the value at 0,
// so callers limit the length first.
int numberOf(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long daysFromCivil(long year, int month, int day) {
    // The year is taken to begin in March, which puts the leap day at its very end. For 1970-01-01
    // the year becomes 1969, the era 4, the year of the era 369, the day of the year 306 and the
    // day of the era 135080; 4 * 146097 + 135080 - 719468 gives 0.
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 0,
    // 31, 61, 92 and so on.
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The date "YYYY-MM-DD" of a day number.
std::string dateOf(long days) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long shifted = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const long month = shifted < 10 ? shifted + 3 : shifted - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", year, month, day);
    return text;
}

// 0 for a Monday, 6 for a Sunday.
int weekdayOf(long days) { return static_cast<int>(((days + 3) % 7 + 7) % 7); }

// The shape of a time stamp "YYYY-MM-DDThh:mm:ss+hh:mm" (or "-" before the offset)
// after its date.
bool isTimeOfStamp(std::string_view stamp) {
    // The length is tested first, so that the fixed positions after it lie within the text.
    if (stamp.size() != 25 || stamp[10] != 'T' || stamp[13] != ':' || stamp[16] != ':' || stamp[22] != ':' ||
        (stamp[19] != '+' && stamp[19] != '-'))
        return false;
    for (std::size_t at : {11u, 14u, 17u, 20u, 23u})
        if (!isDigits(stamp.substr(at, 2))) return false;
    return true;
}

bool isStatus(std::string_view text) {
    // The range is that of a signed 16-bit number: "-32768" passes, "32768" does not, since the
    // limit is one lower without a sign. The length test stands before numberOf, so its int cannot
    // overflow.
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    return isDigits(digits) && digits.size() <= 5 && numberOf(digits) <= 32768 - (text == digits ? 1 : 0);
}

// Splits a line at its tabs into exactly the journal's columns.
bool splitFields(std::string_view line, std::array<std::string_view, JOURNAL_FIELDS>& fields) {
    std::size_t start = 0;
    for (int i = 0; i < JOURNAL_FIELDS; ++i) {
        const std::size_t tab = line.find('\t', start);
        const bool last = i == JOURNAL_FIELDS - 1;
        // A tab must follow each column but the last, and none may follow that one. Too few tabs
        // fail at an earlier column, too many at the last.
        if (last != (tab == std::string_view::npos)) return false;
        fields[static_cast<std::size_t>(i)] = line.substr(start, last ? std::string_view::npos : tab - start);
        start = tab + 1;
    }
    return true;
}

// Day tallies in journal order mostly share their day: the last one is kept at hand.
struct DayCursor {
    // A copy, not a view: readJournalFile erases the text of the lines it has taken, while the
    // cursor lives on to the next piece.
    std::string date;
    // Points into JournalFigures::days. An unordered_map keeps its elements in place when it
    // grows, so the pointer stays good while other days are added.
    DayTally* tally = nullptr;
};

// Takes one line into the figures, its misses where `missesOf` puts them (null:
// nowhere); false when it cannot be read.
template <typename MissesOf>
bool takeLine(std::string_view line, JournalFigures& figures, DayCursor& cursor, MissesOf missesOf) {
    std::array<std::string_view, JOURNAL_FIELDS> f;
    if (!splitFields(line, f)) return false;
    // All checks of a line come before the first change to the figures, so a line that is refused
    // counts as skipped and leaves nothing behind in the days or misses.
    if ((f[1] != "1" && f[1] != "2") || !isStatus(f[5]) || !isStatus(f[6])) return false;
    const std::string_view outcome = f[4];
    const bool right = outcome == learning::OUTCOME_RIGHT;
    const bool hinted = outcome == learning::OUTCOME_HINTED;
    if (!right && !hinted && outcome != learning::OUTCOME_WRONG) return false;
    if (!isTimeOfStamp(f[0])) return false;
    const std::string_view date = f[0].substr(0, 10);
    if (cursor.tally == nullptr || date != cursor.date) {
        // The date is checked and converted just when it differs from that of the line before. The
        // day's entry is made after the check, so a bad date adds no day and leaves the cursor as
        // it was.
        const long day = dayNumber(date);
        if (day < 0) return false;
        cursor.date = date;
        cursor.tally = &figures.days[day];
    }
    DayTally& tally = *cursor.tally;
    // A right answer ends here: it counts for its day, and no miss is looked up or added for its
    // vocable.
    if (right) {
        ++tally.right;
        return true;
    }
    ++(hinted ? tally.hinted : tally.wrong);
    // Vocable 1, its tab and vocable 2 stand together in the line.
    const std::string_view vocables(f[2].data(), f[2].size() + 1 + f[3].size());
    // The day has its count by now, even when missesOf gives null. Answers to vocables that have
    // left the data file thus still show in the calendar and the weeks.
    if (Misses* misses = missesOf(vocables)) ++(hinted ? misses->hinted : misses->wrong);
    return true;
}

// Takes the lines of a text into the figures; the last one needs no line end.
template <typename MissesOf>
void takeLines(std::string_view text, JournalFigures& figures, DayCursor& cursor, MissesOf missesOf) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The header is passed over wherever it stands, not just at the top, and neither it nor an
        // empty line counts as skipped.
        if (line.empty() || line == learning::JOURNAL_HEADER) continue;
        if (!takeLine(line, figures, cursor, missesOf)) ++figures.skipped;
    }
}

// Pieces of files read at once.
constexpr std::size_t RECORDS_PER_PIECE = 512;
constexpr std::size_t JOURNAL_PIECE = 1 << 16;

void countRecord(const data::VocableRecord& vocable, LevelCounts& counts, FileVocables& vocables) {
    if (vocable.status >= learning::STATUS_MIN && vocable.status <= learning::STATUS_MAX)
        ++counts.atLevel[static_cast<std::size_t>(vocable.status)];
    else
        ++counts.other;
    // The key has the form in which a journal line holds its columns 2 and 3, so that takeLine can
    // look it up directly. A pair that occurs twice in the file gets one entry here, though both
    // records count in the levels.
    vocables.insert(learning::journalText(vocable.vocable1) + "\t" + learning::journalText(vocable.vocable2));
}

// The first records the trainer reaches, read in pieces and counted by level.
LevelCounts countLevels(const StatsRequest& request, FileVocables& vocables) {
    ConditionsEndCommand guard(platform::toUtf8(request.dataFile));
    const platform::FilePieces file = platform::dataFilePieces(request.dataFile);
    LevelCounts counts;
    // Whole records alone count: the division drops an incomplete one at the end. The cap also
    // keeps the room reserved below within bounds for an oversized file.
    const auto records = static_cast<std::size_t>(std::min<std::uint64_t>(file.size() / data::RECORD_SIZE, data::MAX_RECORDS));
    vocables.reserve(records, records * (2 * data::FIELD_WIDTH + 1));  // as much as plain letters take
    std::string piece(RECORDS_PER_PIECE * data::RECORD_SIZE, '\0');
    for (std::uint64_t at = 0; counts.total < data::MAX_RECORDS;) {
        // The piece holds a whole number of records, so none is split between two reads. A piece
        // that comes back short is taken as the end of the file, and a remainder smaller than a
        // record is left out.
        const std::size_t got = file.readAt(at, piece.data(), piece.size());
        at += got;
        for (std::size_t record = 0; record + data::RECORD_SIZE <= got && counts.total < data::MAX_RECORDS;
             record += data::RECORD_SIZE, ++counts.total)
            countRecord(data::VocableRecord::fromBytes(reinterpret_cast<const std::uint8_t*>(piece.data()) + record),
                        counts, vocables);
        if (got < piece.size()) break;
    }
    return counts;
}

// Reads the journal in pieces of whole lines, when there is one; its misses go to
// the file's vocables, the others are not needed.
bool readJournalFile(const std::string& journalName, Figures& figures) {
    ConditionsEndCommand guard(platform::toUtf8(journalName));
    const std::optional<platform::FilePieces> journal = platform::textFilePiecesIfAny(platform::hostPath(journalName));
    if (!journal) return false;
    // The map must be filled by countLevels before this, as a vocable it does not know gives null
    // and its misses are dropped. No text is added to it here, so the pointers handed out stay
    // good.
    const auto missesOf = [&figures](std::string_view vocables) { return figures.vocablesInFile.find(vocables); };
    DayCursor cursor;
    std::string text;
    std::string piece(JOURNAL_PIECE, '\0');
    for (std::uint64_t at = 0;;) {
        const std::size_t got = journal->readAt(at, piece.data(), piece.size());
        at += got;
        text.append(piece, 0, got);
        // Lines are taken up to the last line end, and what follows waits for the next piece:
        // "a\nb" and then "c\n" give the lines "a" and "bc". At the end of the file the whole rest
        // is taken, even without a line end.
        const std::size_t lastEnd = got == 0 ? text.size() : text.rfind('\n');
        if (lastEnd != std::string::npos) {
            // At the end of the file lastEnd is the size itself, and one more would lie past the
            // text; the minimum brings it back.
            const std::size_t taken = std::min(lastEnd + 1, text.size());
            takeLines(std::string_view(text).substr(0, taken), figures.journal, cursor, missesOf);
            text.erase(0, taken);
        }
        if (got == 0) return true;
    }
}

long todayNumber() {
    const char* given = std::getenv(TODAY_VARIABLE);  // empty counts as not set, as a shell's VAR= means
    const std::string date =
        given != nullptr && *given != '\0' ? given : platform::localTimeStamp().substr(0, 10);
    const long day = dayNumber(date);
    // A date before 1970 is refused here too, since dayNumber gives a negative number for it.
    if (day < 0) throw CommandFailure{EXIT_USAGE, std::string(TODAY_VARIABLE) + ": not a date (YYYY-MM-DD)"};
    return day;
}

// --- what the figures say ----------------------------------------------------------

const DayTally* tallyOf(const Figures& figures, long day) {
    // Null stands for a day without answers. The map holds just the days that the journal names,
    // so callers must expect gaps.
    const auto found = figures.journal.days.find(day);
    return found == figures.journal.days.end() ? nullptr : &found->second;
}

long answersOn(const Figures& figures, long day) {
    const DayTally* tally = tallyOf(figures, day);
    return tally == nullptr ? 0 : tally->answers();
}

// Days with practice that end today, or yesterday while today has none yet.
long currentStreak(const Figures& figures) {
    // A day still without answers does not break the streak until it is over. With 0 answers
    // today, 5 yesterday, 2 the day before and 0 before that, the streak is 2; with none today or
    // yesterday it is 0.
    long day = answersOn(figures, figures.today) > 0 ? figures.today : figures.today - 1;
    long streak = 0;
    while (answersOn(figures, day) > 0) {
        ++streak;
        --day;
    }
    return streak;
}

// The most answers of one day in the calendar, at least 4, so that every shade stands for some.
long busiestDay(const Figures& figures) {
    // This lower bound also keeps the division in shadeOf away from zero when the calendar is
    // empty.
    long most = SHADES - 1;
    for (long day = figures.firstDay; day <= figures.today; ++day) most = std::max(most, answersOn(figures, day));
    return most;
}

// Shade 0 for no answers, else 1 to 4 by quarters of the busiest day.
int shadeOf(long answers, long most) {
    if (answers <= 0) return 0;
    // Rounds up, so that a single answer already gets shade 1. With a busiest day of 10, 2 answers
    // give (8 + 9) / 10 = 1, 3 give 2, 6 give 3 and 8 give 4.
    return static_cast<int>(std::min<long>(SHADES - 1, ((SHADES - 1) * answers + most - 1) / most));
}

// The numbers of answers that a shade stands for, e.g. "3-4".
std::string shadeRange(int shade, long most) {
    if (shade == 0) return "0";
    // The bounds must match the rounding in shadeOf, or the legend would contradict the calendar.
    // For a busiest day of 10 they give 1-2, 3-5, 6-7 and 8-10; for 4 each shade stands for one
    // number.
    const long low = (shade - 1) * most / (SHADES - 1) + 1;
    const long high = shade * most / (SHADES - 1);
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

struct WeekFigures {
    long monday = 0;
    long answers = 0;
    long rightFirst = 0;
};

std::vector<WeekFigures> weeksOf(const Figures& figures, int weeks) {
    std::vector<WeekFigures> result;
    for (int w = 0; w < weeks; ++w) {
        WeekFigures week{figures.firstDay + w * DAYS_PER_WEEK, 0, 0};
        // The current week stops at today, so entries dated later stay out of the sums, as they do
        // in the calendar.
        for (long day = week.monday; day < week.monday + DAYS_PER_WEEK && day <= figures.today; ++day) {
            if (const DayTally* tally = tallyOf(figures, day)) {
                week.answers += tally->answers();
                week.rightFirst += tally->right;
            }
        }
        result.push_back(week);
    }
    return result;
}

// The share in whole percent, halves rounded up.
long percentOf(long part, long whole) { return (200 * part + whole) / (2 * whole); }

struct Missed {
    // A view into the texts of Figures::vocablesInFile, valid while that map exists and gets no
    // new text.
    std::string_view vocables;
    Misses misses;
};

// The vocables still in the file that were most often not right at the first try:
// most wrong first, then most hinted, then in the order of their texts.
std::vector<Missed> mostMissed(const Figures& figures) {
    const auto before = [](const Missed& a, const Missed& b) {
        if (a.misses.wrong != b.misses.wrong) return a.misses.wrong > b.misses.wrong;
        if (a.misses.hinted != b.misses.hinted) return a.misses.hinted > b.misses.hinted;
        return a.vocables < b.vocables;
    };
    std::vector<Missed> missed;  // the most missed so far, in order: one more than shown at most
    for (const FileVocables::Entry& entry : figures.vocablesInFile.entries()) {
        if (entry.value.wrong + entry.value.hinted == 0) continue;
        const Missed candidate{figures.vocablesInFile.textOf(entry), entry.value};
        // Once the list is full, a candidate that does not come before its last entry cannot get
        // in. The others are put in their place and the last one drops out, so the whole map need
        // not be copied and sorted.
        if (missed.size() == MOST_MISSED && !before(candidate, missed.back())) continue;
        missed.insert(std::upper_bound(missed.begin(), missed.end(), candidate, before), candidate);
        if (missed.size() > MOST_MISSED) missed.pop_back();
    }
    return missed;
}

std::pair<std::string_view, std::string_view> vocablePair(std::string_view vocables) {
    // Each text of the map was joined with a tab in countRecord, so one is found. Both parts are
    // views of the same text.
    const std::size_t tab = vocables.find('\t');
    return {vocables.substr(0, tab), vocables.substr(tab + 1)};
}

// --- text ------------------------------------------------------------------------

std::string padLeft(const std::string& text, std::size_t width) {
    // Widths are counted in bytes, which equals columns for the plain numbers and labels padded
    // here. A text that is too long is kept whole.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A bar of `eighths` eighths of a column: full blocks, then the partial block.
std::string barOf(long eighths) {
    std::string bar;
    for (long i = 0; i < eighths / 8; ++i) bar += FULL_BLOCK;
    // The partial blocks run from U+2589 for seven eighths to U+258F for one. 19 eighths give two
    // full blocks and U+258D, three eighths.
    if (eighths % 8 != 0) platform::appendUtf8(bar, static_cast<char32_t>(0x2590 - eighths % 8));
    return bar;
}

constexpr std::size_t LABEL_WIDTH = 7;
constexpr std::size_t COUNT_WIDTH = 6;

std::string levelLine(const std::string& label, long count, long most, long barColumns) {
    std::string line = padRight(label, LABEL_WIDTH) + padLeft(std::to_string(count), COUNT_WIDTH);
    if (count > 0 && most > 0) {
        // Rounds to the nearest eighth, and to one at least, so that a level with any vocable
        // shows a bar. 1 of at most 3 on 10 columns gives (160 + 3) / 6 = 27 eighths.
        const long eighths = std::max(1L, (2 * count * barColumns * 8 + most) / (2 * most));
        line += " " + barOf(eighths);
    }
    return line + "\n";
}

std::string levelPicture(const Figures& figures, const std::string& fileName, int columns) {
    const LevelCounts& levels = figures.levels;
    const long most = *std::max_element(levels.atLevel.begin(), levels.atLevel.end());
    // The 2 are the space before the bar and one column left free at the right edge: with 80
    // columns the longest line takes 7 + 6 + 1 + 65 = 79. A very narrow width still leaves a bar
    // of one column.
    const long barColumns = std::max(1L, columns - static_cast<long>(LABEL_WIDTH + COUNT_WIDTH) - 2);
    std::string text = "Vocables by status level in " + fileName + "\n";
    for (int level = learning::STATUS_MIN; level <= learning::STATUS_MAX; ++level)
        text += levelLine("Level " + std::to_string(level), levels.atLevel[static_cast<std::size_t>(level)], most,
                          barColumns);
    // A maximum of 0 makes levelLine leave out the bar, here and for the total, which would
    // otherwise dwarf the levels.
    if (levels.other > 0) text += levelLine("Other", levels.other, 0, barColumns);
    return text + levelLine("Total", levels.total, 0, barColumns);
}

std::string shadeText(int shade, bool colour) {
    if (!colour) return SHADE_GLYPHS[shade];
    // The colour is reset after each glyph, so it does not run into the text that follows.
    return "\x1b[38;5;" + std::to_string(SHADE_COLOURS[shade]) + "m" + SHADE_GLYPHS[shade] + "\x1b[0m";
}

std::string trimmedRight(std::string line) {
    while (line.ends_with(' ')) line.pop_back();
    return line;
}

std::string calendar(const Figures& figures, int weeks, bool colour) {
    const long most = busiestDay(figures);
    std::string text = "Answers per day from " + dateOf(figures.firstDay) + " to " + dateOf(figures.today) + "\n";
    for (int weekday = 0; weekday < DAYS_PER_WEEK; ++weekday) {
        std::string row = WEEKDAYS[weekday];
        for (int week = 0; week < weeks; ++week) {
            // Rows are weekdays and columns are weeks, so the days of one row lie seven apart.
            // Days after today occur in the last column alone; they are blanks that trimmedRight
            // then removes.
            const long day = figures.firstDay + week * DAYS_PER_WEEK + weekday;
            row += " ";
            row += day > figures.today ? " " : shadeText(shadeOf(answersOn(figures, day), most), colour);
        }
        text += trimmedRight(row) + "\n";
    }
    // As wide as a weekday's name, so the first shade of the legend stands under the first week.
    std::string legend = "   ";
    for (int shade = 0; shade < SHADES; ++shade) legend += " " + shadeText(shade, colour) + " " + shadeRange(shade, most) + " ";
    return text + trimmedRight(legend) + "\n";
}

std::string weekTable(const Figures& figures, int weeks) {
    std::string text = "Week of     Answers  Right at first try\n";
    for (const WeekFigures& week : weeksOf(figures, weeks)) {
        // The test keeps percentOf from dividing by zero. 1 right answer of 8 gives (200 + 8) / 16
        // = 13 percent.
        const std::string share = week.answers == 0 ? "-" : std::to_string(percentOf(week.rightFirst, week.answers)) + "%";
        text += dateOf(week.monday) + "  " + padLeft(std::to_string(week.answers), 7) + "  " + padLeft(share, 18) + "\n";
    }
    return text;
}

std::string streakLine(const Figures& figures) {
    const long streak = currentStreak(figures);
    return "Current streak: " + std::to_string(streak) + (streak == 1 ? " day" : " days") + " of practice\n";
}

std::string missedList(const Figures& figures) {
    const std::vector<Missed> missed = mostMissed(figures);
    if (missed.empty()) return "No vocable in the file was answered wrong yet.\n";
    std::string text = "Answered wrong most often\n  Wrong  Hinted  Vocable 1 = Vocable 2\n";
    for (const Missed& m : missed) {
        const auto [first, second] = vocablePair(m.vocables);
        text += padLeft(std::to_string(m.misses.wrong), 7) + padLeft(std::to_string(m.misses.hinted), 8) + "  " +
                std::string(first) + " = " + std::string(second) + "\n";
    }
    return text;
}

std::string skippedLine(long skipped) {
    // An empty text tells statsText to leave out the blank line before it as well.
    if (skipped == 0) return "";
    return std::to_string(skipped) + (skipped == 1 ? " line of the journal could not be read and was skipped.\n"
                                                   : " lines of the journal could not be read and were skipped.\n");
}

std::string statsText(const Figures& figures, const StatsRequest& request, const std::string& journal,
                      bool colour, int columns) {
    std::string text = levelPicture(figures, platform::toUtf8(request.dataFile), columns);
    if (!figures.journalFound) return text + "\nNo journal exists yet: " + journal + " is written during test runs.\n";
    text += "\n" + calendar(figures, request.weeks, colour);
    text += "\n" + weekTable(figures, request.weeks);
    text += "\n" + streakLine(figures);
    text += "\n" + missedList(figures);
    const std::string skipped = skippedLine(figures.journal.skipped);
    return skipped.empty() ? text : text + "\n" + skipped;
}

// --- tab-separated tables ------------------------------------------------------------

std::string levelTable(const LevelCounts& levels) {
    std::string text = "level\tvocables\n";
    for (int level = learning::STATUS_MIN; level <= learning::STATUS_MAX; ++level)
        text += std::to_string(level) + "\t" + std::to_string(levels.atLevel[static_cast<std::size_t>(level)]) + "\n";
    if (levels.other > 0) text += "other\t" + std::to_string(levels.other) + "\n";
    return text + "total\t" + std::to_string(levels.total) + "\n";
}

std::string dayTable(const Figures& figures) {
    std::string text = "date\tanswers\tright\thinted\twrong\n";
    for (long day = figures.firstDay; day <= figures.today; ++day) {
        // Days without answers are written with zeros, so the table has a row for each day of the
        // calendar without gaps.
        const DayTally tally = tallyOf(figures, day) != nullptr ? *tallyOf(figures, day) : DayTally{};
        text += dateOf(day) + "\t" + std::to_string(tally.answers()) + "\t" + std::to_string(tally.right) + "\t" +
                std::to_string(tally.hinted) + "\t" + std::to_string(tally.wrong) + "\n";
    }
    return text;
}

std::string weekTableTsv(const Figures& figures, int weeks) {
    std::string text = "week\tanswers\tright at first try\tpercent\n";
    for (const WeekFigures& week : weeksOf(figures, weeks)) {
        // A week without answers has an empty percent column here, where the text form shows a
        // dash.
        const std::string share = week.answers == 0 ? "" : std::to_string(percentOf(week.rightFirst, week.answers));
        text += dateOf(week.monday) + "\t" + std::to_string(week.answers) + "\t" + std::to_string(week.rightFirst) +
                "\t" + share + "\n";
    }
    return text;
}

std::string missedTable(const Figures& figures) {
    std::string text = "wrong\thinted\tvocable 1\tvocable 2\n";
    // The vocables go out as they stand in the map: the tab between them separates the last two
    // columns.
    for (const Missed& m : mostMissed(figures))
        text += std::to_string(m.misses.wrong) + "\t" + std::to_string(m.misses.hinted) + "\t" + std::string(m.vocables) + "\n";
    return text;
}

std::string statsTables(const Figures& figures, const StatsRequest& request) {
    std::string text = levelTable(figures.levels);
    if (!figures.journalFound) return text;
    text += "\n" + dayTable(figures);
    text += "\n" + weekTableTsv(figures, request.weeks);
    text += "\nstreak\t" + std::to_string(currentStreak(figures)) + "\n";
    text += "\n" + missedTable(figures);
    if (figures.journal.skipped > 0) text += "\nskipped lines\t" + std::to_string(figures.journal.skipped) + "\n";
    return text;
}

}  // namespace

long dayNumber(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return -1;
    const std::string_view year = date.substr(0, 4), month = date.substr(5, 2), day = date.substr(8, 2);
    if (!isDigits(year) || !isDigits(month) || !isDigits(day)) return -1;
    const int y = numberOf(year), m = numberOf(month), d = numberOf(day);
    // February has 29 days here, and the leap year test below refuses the 29th in other years:
    // 2000 has one, 1900 and 2023 do not.
    constexpr int DAYS_IN_MONTH[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > DAYS_IN_MONTH[m - 1]) return -1;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && d == 29 && !leap) return -1;
    return daysFromCivil(y, m, d);
}

JournalFigures readJournal(std::string_view text) {
    JournalFigures figures;
    DayCursor cursor;
    takeLines(text, figures, cursor, [&figures](std::string_view vocables) {
        auto found = figures.misses.find(vocables);
        // The lookup needs no string; one is made when a vocable is missed for the first time.
        // Unlike showStats, which keeps to the vocables of the data file, this collects the misses
        // of all vocables in the text.
        if (found == figures.misses.end()) found = figures.misses.emplace(vocables, Misses{}).first;
        return &found->second;
    });
    return figures;
}

int showStats(const StatsRequest& request, const Streams& streams) {
    Figures figures;
    figures.today = todayNumber();
    // Goes back to this week's Monday, then over the earlier weeks: on a Wednesday with 12 weeks
    // that is 2 + 77 days.
    figures.firstDay = figures.today - weekdayOf(figures.today) - (request.weeks - 1) * DAYS_PER_WEEK;
    const std::string journalName = learning::journalName(request.dataFile);
    // The data file comes before the journal, because the journal's misses are counted on the
    // vocables that this call puts into the map.
    figures.levels = countLevels(request, figures.vocablesInFile);
    figures.journalFound = readJournalFile(journalName, figures);
    // NO_COLOR turns the colours off by being set, even to an empty value.
    const bool colour = platform::isTerminal(streams.output) && std::getenv("NO_COLOR") == nullptr;
    // The whole output is built before any of it is written, so a command that fails while reading
    // prints no partial figures.
    const std::string text = request.format == StatsFormat::TSV
                                 ? statsTables(figures, request)
                                 : statsText(figures, request, platform::toUtf8(journalName), colour,
                                             platform::terminalColumns(streams.output));
    {
        ConditionsEndCommand guard("standard output");
        platform::writeStream(streams.output, text);
    }
    // The text form says this within its output. For the tables it goes to the error stream, so
    // that a program reading them meets nothing but tables; the exit status is still that of
    // success.
    if (!figures.journalFound && request.format == StatsFormat::TSV)
        complain(streams.error, platform::toUtf8(journalName) + ": no journal exists yet");
    return EXIT_OK;
}

}  // namespace cli
