// Speed of the real binary's stats command on a full data file of 32,767 vocables
// and a journal of one million lines, against cat reading the same bytes, each run
// as a process of its own with standard output to /dev/null (so wall-clock time),
// with the peak resident memory of each program (its VmHWM) as the counter peak_MB.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "program_peak_memory.h"
#include "data/vocable_record.h"
#include "platform/journal_file.h"

namespace {

constexpr long FULL_FILE = 32767;
constexpr long JOURNAL_LINES = 1000000;
constexpr int JOURNAL_DAYS = 365;

std::string vocable1Of(long k) { return "Wort" + std::to_string(k); }
std::string vocable2Of(long k) { return "word " + std::to_string(k); }

// The date `back` days before today, "YYYY-MM-DD".
std::string dateBefore(int back) {
    const std::time_t then = std::time(nullptr) - static_cast<std::time_t>(back) * 86400;
    std::tm local{};
    ::localtime_r(&then, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

void writeFile(const char* name, const std::string& bytes) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    (void)!::write(fd, bytes.data(), bytes.size());
    ::close(fd);
}

// A temporary directory, the current one while the benchmarks run, with the full
// data file FULL.DAT and its journal FULL.LOG: a year of answers, oldest first.
struct StatsBenchDirectory {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lingotraxer-stats-bench-" + std::to_string(::getpid()));
    std::filesystem::path previous = std::filesystem::current_path();
    StatsBenchDirectory() {
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        std::string records;
        for (long k = 1; k <= FULL_FILE; ++k) {
            data::VocableRecord vocable;
            vocable.status = static_cast<std::int16_t>(1 + k % 9);
            data::storeField(vocable.vocable1, vocable1Of(k));
            data::storeField(vocable.vocable2, vocable2Of(k));
            const auto bytes = vocable.toBytes();
            records.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        writeFile("FULL.DAT", records);
        writeFile("FULL.LOG", journal());
    }
    ~StatsBenchDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    static std::string journal() {
        std::mt19937 generator(std::random_device{}());
        std::uniform_int_distribution<long> vocable(1, FULL_FILE);
        std::uniform_int_distribution<int> outcome(0, 5);
        const std::string offset = platform::localTimeStamp().substr(19);
        std::string text = "time\tlanguage\tvocable 1\tvocable 2\toutcome\tstatus before\tstatus after\n";
        for (long line = 0; line < JOURNAL_LINES; ++line) {
            const int back = JOURNAL_DAYS - 1 - static_cast<int>(line * JOURNAL_DAYS / JOURNAL_LINES);
            const long k = vocable(generator);
            const int drawn = outcome(generator);
            const char* said = drawn < 4 ? "right" : drawn == 4 ? "hinted" : "wrong";
            text += dateBefore(back) + "T12:00:00" + offset + "\t1\t" + vocable1Of(k) + "\t" + vocable2Of(k) + "\t" +
                    said + "\t3\t" + (drawn < 4 ? "4" : "2") + "\n";
        }
        return text;
    }
};

const StatsBenchDirectory& benchDirectory() {
    static const StatsBenchDirectory directory;
    return directory;
}

// Runs a program with its arguments, standard output to /dev/null, and waits for it.
void runProcess(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(words[0] + " failed");
}

long bytesRead() {
    return static_cast<long>(std::filesystem::file_size("FULL.DAT") + std::filesystem::file_size("FULL.LOG"));
}

void BM_StatsOnMillionLineJournal(benchmark::State& state) {
    benchDirectory();
    for (auto _ : state) runProcess({LINGOTRAXER_BINARY, "stats", "FULL.DAT"});
    state.SetBytesProcessed(state.iterations() * bytesRead());
    bench_support::countPeak(state, {LINGOTRAXER_BINARY, "stats", "FULL.DAT"}, "/dev/null");
}
BENCHMARK(BM_StatsOnMillionLineJournal)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the same bytes read by cat.
void BM_CatDataFileAndJournal(benchmark::State& state) {
    benchDirectory();
    for (auto _ : state) runProcess({"/bin/cat", "FULL.DAT", "FULL.LOG"});
    state.SetBytesProcessed(state.iterations() * bytesRead());
    bench_support::countPeak(state, {"/bin/cat", "FULL.DAT", "FULL.LOG"}, "/dev/null");
}
BENCHMARK(BM_CatDataFileAndJournal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
