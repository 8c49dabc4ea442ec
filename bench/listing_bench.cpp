// Speed of the listings on a full file of 32,767 vocables: a search that scans
// every record, and one pass of the list browser (18 records read again and
// drawn), each against plain sequential reads of the same file: one read of the
// whole file, and one 122-byte read per record.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "data/vocable_record.h"
#include "listing/browse_selection.h"
#include "listing/search_vocables.h"
#include "listing/selection_list.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "support/virtual_host.h"

namespace {

constexpr long FULL_FILE = 32767;
constexpr int PASSES = 200;  // browser passes per measured run

// A temporary directory with a full data file of "Wort<k>" / "word<k>", removed
// when the benchmarks end.
struct FullFile {
    std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("lingotraxer-listing-bench-" + std::to_string(::getpid()));
    std::string path = (directory / "FULL.DAT").string();

    FullFile() {
        std::filesystem::create_directories(directory);
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(FULL_FILE * data::RECORD_SIZE));
        for (long k = 1; k <= FULL_FILE; ++k) {
            data::VocableRecord vocable;
            vocable.status = static_cast<std::int16_t>(1 + k % 9);
            data::storeField(vocable.vocable1, "Wort" + std::to_string(k));
            data::storeField(vocable.vocable2, "word" + std::to_string(k));
            const auto stored = vocable.toBytes();
            bytes.append(stored.begin(), stored.end());
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        (void)!::write(fd, bytes.data(), bytes.size());
        ::close(fd);
    }
    ~FullFile() {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
};

const FullFile& fullFile() {
    static const FullFile file;
    return file;
}

// Seconds of the best of several runs of a read.
template <typename Read>
double bestSeconds(Read read) {
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
        const auto start = std::chrono::steady_clock::now();
        read();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

double wholeFileReadSeconds() {
    std::vector<char> buffer(static_cast<std::size_t>(FULL_FILE * data::RECORD_SIZE));
    return bestSeconds([&] {
        const int fd = ::open(fullFile().path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        ::close(fd);
    });
}

double recordReadsSeconds() {
    char buffer[data::RECORD_SIZE];
    return bestSeconds([&] {
        const int fd = ::open(fullFile().path.c_str(), O_RDONLY);
        for (long k = 0; k < FULL_FILE; ++k)
            benchmark::DoNotOptimize(::pread(fd, buffer, sizeof buffer, k * data::RECORD_SIZE));
        ::close(fd);
    });
}

void openFullFile(platform::Host& host) {
    platform::installHost(&host);
    platform::resetDisk();
    data::dataFileName = fullFile().path;
    data::openDataFile();
}

void reportAgainstPlainReads(benchmark::State& state, double secondsPerStep) {
    const double whole = wholeFileReadSeconds();
    const double records = recordReadsSeconds();
    state.counters["step_us"] = secondsPerStep * 1e6;
    state.counters["whole_file_reads"] = secondsPerStep / whole;
    state.counters["record_read_passes"] = secondsPerStep / records;
    state.counters["whole_file_read_us"] = whole * 1e6;
    state.counters["record_reads_us"] = records * 1e6;
}

// The scan of a search within language 1 for a text that 11,111 vocables hold.
void BM_SearchFullFile(benchmark::State& state) {
    testing_support::VirtualHost host;
    openFullFile(host);
    long hits = 0;
    long searches = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        listing::SelectionList list = listing::makeSelectionList(listing::SELECTION_MAX_ENTRIES);
        listing::collectHits(1, "T1", listing::MatchMode::WITHIN, list);
        hits = list.n;
        ++searches;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.counters["hits"] = static_cast<double>(hits);
    reportAgainstPlainReads(state, took.count() / static_cast<double>(searches));
    platform::resetDisk();
    platform::installHost(nullptr);
}
BENCHMARK(BM_SearchFullFile)->Unit(benchmark::kMillisecond);

// Passes of the browser over the whole file: Down keys waiting one after another,
// each redrawing the window of 18 vocables read again from the file.
void BM_BrowserPass(benchmark::State& state) {
    listing::SelectionList list = listing::makeSelectionList(FULL_FILE);
    for (long k = 1; k <= FULL_FILE; ++k) listing::appendEntry(list, k);
    double seconds = 0;
    long passes = 0;
    for (auto _ : state) {
        testing_support::VirtualHost host;
        openFullFile(host);
        for (int i = 0; i < PASSES; ++i) host.typeKey(testing_support::DOWN, 0.0);
        const auto start = std::chrono::steady_clock::now();
        try {
            listing::browseSelection(list);
        } catch (const testing_support::ScriptEnded&) {
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        seconds += took.count();
        passes += PASSES + 1;
        platform::resetDisk();
        platform::installHost(nullptr);
    }
    reportAgainstPlainReads(state, seconds / static_cast<double>(passes));
}
BENCHMARK(BM_BrowserPass)->Unit(benchmark::kMillisecond);

}  // namespace
