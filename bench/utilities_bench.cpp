// Speed of the file utilities' rewrites: deleting one vocable of a full file of
// 32,767 vocables, and sorting 2,028 vocables and writing them back, each against a
// plain sequential read and write (made durable) of the same file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "data/file_rewrite.h"
#include "data/vocable_record.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "support/virtual_host.h"
#include "utilities/delete_or_copy_vocables.h"
#include "utilities/sort_vocabulary.h"

namespace {

constexpr long FULL_FILE = 32767;
constexpr long SORTABLE = 2028;

std::string fileBytes(long count) {
    std::string bytes;
    for (long k = 1; k <= count; ++k) {
        data::VocableRecord vocable;
        vocable.status = static_cast<std::int16_t>(1 + k % 9);
        data::storeField(vocable.vocable1, "Wort" + std::to_string((k * 7919) % count));
        data::storeField(vocable.vocable2, "word" + std::to_string(k));
        const auto record = vocable.toBytes();
        bytes.append(record.begin(), record.end());
    }
    return bytes;
}

// A temporary directory that is the current directory while the benchmarks run.
struct BenchDirectory {
    std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("lingotraxer-utilities-bench-" + std::to_string(::getpid()));
    std::filesystem::path previous = std::filesystem::current_path();

    BenchDirectory() {
        std::filesystem::create_directories(directory);
        std::filesystem::current_path(directory);
    }
    ~BenchDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(directory, ignored);
    }
    void write(const std::string& name, const std::string& bytes) const {
        const int fd = ::open((directory / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        (void)!::write(fd, bytes.data(), bytes.size());
        ::close(fd);
    }
};

const BenchDirectory& benchDirectory() {
    static const BenchDirectory directory;
    return directory;
}

// Seconds of one plain read of the named file and one write of its bytes to a new
// file made durable, the best of several.
double plainCopySeconds(const std::string& name) {
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(benchDirectory().directory / name));
    std::vector<char> buffer(size);
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const int in = ::open(name.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(in, buffer.data(), buffer.size()));
        ::close(in);
        const int out = ::open("PLAIN.CPY", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(out, buffer.data(), buffer.size()));
        ::fdatasync(out);
        ::close(out);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    ::unlink("PLAIN.CPY");
    return best;
}

testing_support::VirtualHost& openDataFile(const std::string& name) {
    static testing_support::VirtualHost host;
    platform::installHost(&host);
    platform::resetDisk();
    data::dataFileName = name;
    data::openDataFile();
    return host;
}

void reportAgainst(benchmark::State& state, double plain, double seconds, long rounds) {
    state.counters["plain_copies"] = seconds / static_cast<double>(rounds) / plain;
    state.counters["plain_copy_ms"] = plain * 1e3;
}

// One vocable of the full file deleted, the file shrinking by one record each round.
void BM_DeleteOneOfAFullFile(benchmark::State& state) {
    benchDirectory().write("FULL.DAT", fileBytes(FULL_FILE));
    const double plain = plainCopySeconds("FULL.DAT");
    openDataFile("FULL.DAT");
    long rounds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        utilities::deleteRecord(FULL_FILE / 2);
        ++rounds;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    reportAgainst(state, plain, took.count(), rounds);
    platform::resetDisk();
}
BENCHMARK(BM_DeleteOneOfAFullFile)->Unit(benchmark::kMillisecond);

// The sort's whole work on the largest sortable file: the table built from the file,
// sorted by language 1, and the file written back in that order.
void BM_SortAndWriteBack(benchmark::State& state) {
    const std::string original = fileBytes(SORTABLE);
    benchDirectory().write("SORT.DAT", original);
    const double plain = plainCopySeconds("SORT.DAT");
    double seconds = 0;
    long rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        benchDirectory().write("SORT.DAT", original);
        openDataFile("SORT.DAT");
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        utilities::SortTable table = utilities::makeSortTable(SORTABLE);
        for (long r = 1; r <= SORTABLE; ++r) {
            data::readRecord(r);
            table[static_cast<std::size_t>(r)] =
                utilities::SortEntry{static_cast<std::int16_t>(r), utilities::sortKey(data::record, utilities::BY_VOCABLE1)};
        }
        utilities::sortEntries(table, SORTABLE);
        std::vector<long> order;
        for (long i = 1; i <= SORTABLE; ++i) order.push_back(table[static_cast<std::size_t>(i)].recordNumber);
        data::rewriteDataFile(order, SORTABLE * data::RECORD_SIZE, "TM~", data::SECOND_FILE);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        seconds += took.count();
        ++rounds;
    }
    reportAgainst(state, plain, seconds, rounds);
    platform::resetDisk();
}
BENCHMARK(BM_SortAndWriteBack)->Unit(benchmark::kMillisecond);

// The sort alone, the exchange passes over the table of 2,028 keys.
void BM_ExchangeSortOnly(benchmark::State& state) {
    benchDirectory().write("KEYS.DAT", fileBytes(SORTABLE));
    openDataFile("KEYS.DAT");
    utilities::SortTable unsorted = utilities::makeSortTable(SORTABLE);
    for (long r = 1; r <= SORTABLE; ++r) {
        data::readRecord(r);
        unsorted[static_cast<std::size_t>(r)] =
            utilities::SortEntry{static_cast<std::int16_t>(r), utilities::sortKey(data::record, utilities::BY_VOCABLE1)};
    }
    for (auto _ : state) {
        utilities::SortTable table = unsorted;
        utilities::sortEntries(table, SORTABLE);
        benchmark::DoNotOptimize(table.data());
    }
    platform::resetDisk();
}
BENCHMARK(BM_ExchangeSortOnly)->Unit(benchmark::kMillisecond);

}  // namespace
