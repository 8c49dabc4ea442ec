// The whole-file activities of the real program on a pseudo-terminal, from the key
// to the last byte of the screen it answers with, on a random data file of the full
// size made for each run: the status change of the whole range, the last question
// of a once round, a search, the copy of a whole search list, a deletion and the
// sort with its write-back. Each is put beside its physical reference measured in
// the same run on the same file (a read that decodes every record, a plain write of
// the same bytes made durable, a copy of the file), and with the program's peak
// resident memory. The reference
// is measured both after the same idle wait as the program's operations and back to
// back; the ratio is against the first, the like for like.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/vocable_record.h"
#include "program_on_terminal.h"
#include "random_data_file.h"

namespace {

using bench::ProgramOnTerminal;

constexpr int FULL_FILE = 32767;
constexpr int SEARCHABLE = 32748;  // the most vocables whose hit list fits
constexpr int SORTABLE = 2028;     // the most vocables the sort takes
constexpr int REFERENCE_ROUNDS = 9;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How long the program waits for the user before each measured operation (a key
// typed and its screen answered): an operation started after such a wait runs on a
// machine gone idle meanwhile (caches, clock speed), and takes longer than the same
// operation repeated back to back.
constexpr double IDLE_BEFORE_SECONDS = 0.15;

// A physical reference: the median seconds of its rounds each begun after the same
// idle wait as the program's operations (the like-for-like figure), and of rounds
// run back to back.
struct Reference {
    double afterIdle = 0;
    double backToBack = 0;
};

template <typename Operation>
Reference referenceSeconds(Operation operation) {
    Reference reference;
    for (const bool idle : {true, false}) {
        std::vector<double> rounds;
        for (int round = 0; round < REFERENCE_ROUNDS; ++round) {
            if (idle) ::usleep(static_cast<useconds_t>(IDLE_BEFORE_SECONDS * 1e6));
            const double start = bench::now();
            operation();
            rounds.push_back(bench::now() - start);
        }
        (idle ? reference.afterIdle : reference.backToBack) = median(rounds);
    }
    return reference;
}

std::string pathOf(const ProgramOnTerminal& program, const char* name) { return (program.directory() / name).string(); }

// One read of the whole file that decodes every record.
Reference readAndDecodeSeconds(const std::string& path) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(FULL_FILE) * data::RECORD_SIZE);
    return referenceSeconds([&] {
        const int fd = ::open(path.c_str(), O_RDONLY);
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        for (long k = 0; k < got / data::RECORD_SIZE; ++k) {
            data::record.setFromBytes(buffer.data() + k * data::RECORD_SIZE);
            benchmark::DoNotOptimize(data::record);
        }
    });
}

// The file's bytes written in place over a file of the same length with one write,
// and made durable with one fdatasync.
Reference plainWriteSyncSeconds(const ProgramOnTerminal& program, const std::string& bytes) {
    const std::string path = pathOf(program, "PLAIN.REF");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    (void)!::write(fd, bytes.data(), bytes.size());
    ::fsync(fd);
    const Reference seconds = referenceSeconds([&] {
        (void)!::pwrite(fd, bytes.data(), bytes.size(), 0);
        ::fdatasync(fd);
    });
    ::close(fd);
    ::unlink(path.c_str());
    return seconds;
}

// A copy of the file: one read, one write to a new file, one fdatasync.
Reference fileCopySeconds(const ProgramOnTerminal& program, const char* name) {
    const std::string from = pathOf(program, name);
    const std::string to = pathOf(program, "COPY.REF");
    std::vector<char> buffer(static_cast<std::size_t>(FULL_FILE + 1) * data::RECORD_SIZE);
    const Reference seconds = referenceSeconds([&] {
        const int in = ::open(from.c_str(), O_RDONLY);
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        ::close(in);
        const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        (void)!::write(out, buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        ::fdatasync(out);
        ::close(out);
    });
    ::unlink(to.c_str());
    return seconds;
}

// Seconds from sending the keys to the last byte of the screen that has `text`.
double keyToScreen(ProgramOnTerminal& program, std::string_view keys, std::string_view text, bool& arrived) {
    const double start = bench::now();
    program.send(keys);
    const bench::StepCost cost = program.runUntil(text, 0.3, 120.0);
    if (cost.syscalls < 0) arrived = false;
    return bench::now() - cost.quietSeconds - start;
}

// Keys one after another, each answered by a screen before the next.
void typeKeys(ProgramOnTerminal& program, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        program.send(key);
        program.runUntil("", IDLE_BEFORE_SECONDS);
    }
}

// Started, past the intro, with the sound switched off in the utilities menu so
// that no tone stands between a key and its screen.
void toMainMenuSilent(ProgramOnTerminal& program) {
    program.runUntil("continous", 0.2);
    program.send(" ");
    program.runUntil("choice", 0.3);
    typeKeys(program, {"6", "6", " ", "8"});
}

void report(benchmark::State& state, const ProgramOnTerminal& program, double seconds, const Reference& reference,
            bool arrived) {
    state.counters["program_ms"] = seconds * 1e3;
    state.counters["reference_ms"] = reference.afterIdle * 1e3;
    state.counters["ratio"] = seconds / reference.afterIdle;
    state.counters["reference_back_to_back_ms"] = reference.backToBack * 1e3;
    state.counters["ratio_back_to_back"] = seconds / reference.backToBack;
    state.counters["peak_resident_MB"] = program.peakResidentBytes() / (1024.0 * 1024.0);
    if (!arrived) state.SkipWithError("a screen did not come");
}

// The test set-up over the whole file up to the offer to change the levels.
void setUpWholeRange(ProgramOnTerminal& program, const char* once) {
    typeKeys(program, {"3", "N", "1", "N", "3", "1\r", "32767\r", once, " "});
}

// Every level of the whole range set to 1, then changed from 1 to 2 and back four
// times: the median of the five, against one plain write of the file made durable.
void BM_WholeRangeStatusChange(benchmark::State& state) {
    for (auto _ : state) {
        const std::string file = bench::randomDataFile(FULL_FILE);
        ProgramOnTerminal program(false, file);
        toMainMenuSilent(program);
        setUpWholeRange(program, "N");
        typeKeys(program, {"Y"});
        bool arrived = true;
        double cpu0 = program.cpuSeconds();
        std::vector<double> changes{keyToScreen(program, "Y", "DONE", arrived)};
        std::vector<double> cpus{program.cpuSeconds() - cpu0};
        for (int round = 0; round < 4; ++round) {
            typeKeys(program, {"Y", round % 2 == 0 ? "1" : "2", round % 2 == 0 ? "2" : "1"});
            cpu0 = program.cpuSeconds();
            changes.push_back(keyToScreen(program, "Y", "DONE", arrived));
            cpus.push_back(program.cpuSeconds() - cpu0);
        }
        state.counters["cpu_ms"] = median(cpus) * 1e3;
        report(state, program, median(changes), plainWriteSyncSeconds(program, file), arrived);
    }
}
BENCHMARK(BM_WholeRangeStatusChange)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A once round over the whole file answered with empty answers up to its last
// question, whose screen comes after draws over the whole range for the one vocable
// left: seconds from the key to that screen, false in `arrived` when a screen did
// not come. The program is left in `program`'s place for its memory to be read.
double lastQuestionOfAOnceRound(ProgramOnTerminal& program, bool& arrived) {
    toMainMenuSilent(program);
    setUpWholeRange(program, "Y");
    typeKeys(program, {"N"});
    // Answers in batches, each taken before the next is typed, as a user types ahead
    // at most a little: the program keeps no long queue of keys.
    constexpr int BATCH = 100;
    for (int question = 1; question < FULL_FILE - 1; question += BATCH) {
        std::string answers;
        for (int i = question; i < std::min(question + BATCH, FULL_FILE - 1); ++i) answers += "\rY";
        program.feed(answers);
        program.runUntil("", 0.02, 600.0);
    }
    program.runUntil("", 1.0, 600.0);  // until every answer has been taken
    typeKeys(program, {"\r"});
    const double last = keyToScreen(program, "Y", "ANSWER", arrived);
    program.send("\r");
    arrived = arrived && program.runUntil("ONCE", 0.2, 60.0).syscalls >= 0;
    return last;
}

// The last question of three once rounds, each on a new file (the draws it takes
// vary with where the vocable left stands): the median, against one read that
// decodes every record.
void BM_OnceRoundLastQuestion(benchmark::State& state) {
    constexpr int ROUNDS = 3;
    for (auto _ : state) {
        bool arrived = true;
        std::vector<double> lasts;
        Reference reference;
        double peak = 0;
        for (int round = 0; round < ROUNDS; ++round) {
            ProgramOnTerminal program(false, bench::randomDataFile(FULL_FILE));
            lasts.push_back(lastQuestionOfAOnceRound(program, arrived));
            reference = readAndDecodeSeconds(pathOf(program, "VOCABLE.DAT"));
            peak = std::max(peak, program.peakResidentBytes());
            if (round + 1 == ROUNDS) report(state, program, median(lasts), reference, arrived);
        }
        state.counters["peak_resident_MB"] = peak / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_OnceRoundLastQuestion)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A search within language 1 for two letters over the largest file that can be
// searched, from the key that starts it to the browser's first page; against one
// read that decodes every record.
void BM_SearchWholeFile(benchmark::State& state) {
    for (auto _ : state) {
        ProgramOnTerminal program(false, bench::randomDataFile(SEARCHABLE));
        toMainMenuSilent(program);
        bool arrived = true;
        std::vector<double> searches;
        for (int round = 0; round < 5; ++round) {
            typeKeys(program, {"4", "1", "ab\r"});
            searches.push_back(keyToScreen(program, "I", "selected", arrived));
            // The browser left, no printout, no copy, the end of the output, no further search.
            typeKeys(program, {" ", " ", "N", "N", " ", "N"});
        }
        report(state, program, median(searches), readAndDecodeSeconds(pathOf(program, "VOCABLE.DAT")), arrived);
    }
}
BENCHMARK(BM_SearchWholeFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every vocable of the largest searchable file found by a search and copied from its
// list into a new file, from the key that starts the copy to the closing message;
// against one copy of the file.
void BM_OutputCopyOfAWholeSearch(benchmark::State& state) {
    for (auto _ : state) {
        ProgramOnTerminal program(false, bench::randomDataFile(SEARCHABLE, 'a'));
        toMainMenuSilent(program);
        bool arrived = true;
        std::vector<double> copies;
        for (int round = 0; round < 3; ++round) {
            const std::string target = "EXTRACT" + std::to_string(round) + "\r";
            // A search for an "a" at the beginning, the list left, no printout, a copy.
            typeKeys(program, {"4", "1", "a\r", "B", " ", " ", "N", "Y", target.c_str()});
            copies.push_back(keyToScreen(program, "Y", "End of Procedure", arrived));
            typeKeys(program, {" ", "N"});
        }
        report(state, program, median(copies), fileCopySeconds(program, "VOCABLE.DAT"), arrived);
    }
}
BENCHMARK(BM_OutputCopyOfAWholeSearch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Vocables in the middle of the whole file deleted one after another, from the key
// to the message; against one copy of the file.
void BM_DeleteFromWholeFile(benchmark::State& state) {
    for (auto _ : state) {
        ProgramOnTerminal program(false, bench::randomDataFile(FULL_FILE));
        toMainMenuSilent(program);
        typeKeys(program, {"6", "1", "copy\r", " "});
        bool arrived = true;
        std::vector<double> deletions;
        for (int round = 0; round < 5; ++round) {
            typeKeys(program, {"16000\r"});
            deletions.push_back(keyToScreen(program, "D", "DELETED", arrived));
            typeKeys(program, {" "});
        }
        report(state, program, median(deletions), fileCopySeconds(program, "VOCABLE.DAT"), arrived);
    }
}
BENCHMARK(BM_DeleteFromWholeFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest sortable file sorted by language 1 up to the sorted list (against one
// read that decodes every record of it) and written back (against one copy of it).
void BM_SortWriteBack(benchmark::State& state) {
    for (auto _ : state) {
        ProgramOnTerminal program(false, bench::randomDataFile(SORTABLE));
        toMainMenuSilent(program);
        typeKeys(program, {"6", "3"});
        bool arrived = true;
        const double sort = keyToScreen(program, "1", "sorted", arrived);
        typeKeys(program, {" ", "N"});
        const double writeBack = keyToScreen(program, "Y", "successfully", arrived);
        const Reference read = readAndDecodeSeconds(pathOf(program, "VOCABLE.DAT"));
        state.counters["sort_ms"] = sort * 1e3;
        state.counters["sort_reference_ms"] = read.afterIdle * 1e3;
        state.counters["sort_ratio"] = sort / read.afterIdle;
        report(state, program, writeBack, fileCopySeconds(program, "VOCABLE.DAT"), arrived);
    }
}
BENCHMARK(BM_SortWriteBack)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
