// Speed of the data file and the screen: every record of a full file read through
// the record buffer, just after opening it and after a key wait, against references
// that read and decode the same records (one read, a map of the file), a confirmed
// record write, and a whole screen drawn into the model.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/vocable_record.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "support/virtual_host.h"
#include "ui/screen_kit.h"

namespace {

constexpr long FULL_FILE = 32767;

// A temporary directory removed when the benchmarks end.
struct BenchDirectory {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lingotraxer-bench-" + std::to_string(::getpid()));
    BenchDirectory() { std::filesystem::create_directories(path); }
    ~BenchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// A data file of 32,767 records in a temporary directory, made once.
const std::string& fullFilePath() {
    static const BenchDirectory directory;
    static const std::string path = [] {
        const auto& dir = directory.path;
        const std::string file = (dir / "FULL.DAT").string();
        std::string bytes(FULL_FILE * data::RECORD_SIZE, ' ');
        for (long k = 0; k < FULL_FILE; ++k) bytes[static_cast<std::size_t>(k * data::RECORD_SIZE)] = 1;
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        (void)!::write(fd, bytes.data(), bytes.size());
        ::close(fd);
        return file;
    }();
    return path;
}

void openFullFile() {
    platform::resetDisk();
    data::dataFileName = fullFilePath();
    data::openDataFile();
}

// The first pass after the file was opened: nothing of it is in memory yet.
void BM_ReadEveryRecordJustOpened(benchmark::State& state) {
    testing_support::VirtualHost host;
    platform::installHost(&host);
    for (auto _ : state) {
        openFullFile();
        const long count = data::recordCount();
        for (long k = 1; k <= count; ++k) data::readRecord(k);
        benchmark::DoNotOptimize(data::record);
    }
    state.counters["records"] = static_cast<double>(FULL_FILE);
    platform::resetDisk();
    platform::installHost(nullptr);
}
BENCHMARK(BM_ReadEveryRecordJustOpened)->Unit(benchmark::kMillisecond);

// A pass after a key wait, the file unchanged since the pass before.
void BM_ReadEveryRecordAfterAKeyWait(benchmark::State& state) {
    testing_support::VirtualHost host;
    platform::installHost(&host);
    openFullFile();
    for (auto _ : state) {
        host.type("k");  // the key that begins the next operation
        benchmark::DoNotOptimize(platform::waitKey());
        const long count = data::recordCount();
        for (long k = 1; k <= count; ++k) data::readRecord(k);
        benchmark::DoNotOptimize(data::record);
    }
    platform::resetDisk();
    platform::installHost(nullptr);
}
BENCHMARK(BM_ReadEveryRecordAfterAKeyWait)->Unit(benchmark::kMillisecond);

// Reference: open, one read of the whole file, every record decoded.
void BM_ReferenceReadAndDecode(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(FULL_FILE * data::RECORD_SIZE);
    for (auto _ : state) {
        const int fd = ::open(fullFilePath().c_str(), O_RDONLY);
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        for (long k = 0; k < got / data::RECORD_SIZE; ++k) {
            data::record.setFromBytes(buffer.data() + k * data::RECORD_SIZE);
            benchmark::DoNotOptimize(data::record);
        }
    }
}
BENCHMARK(BM_ReferenceReadAndDecode)->Unit(benchmark::kMillisecond);

// Reference: open, a map of the whole file, every record decoded.
void BM_ReferenceMapAndDecode(benchmark::State& state) {
    const std::size_t size = FULL_FILE * data::RECORD_SIZE;
    for (auto _ : state) {
        const int fd = ::open(fullFilePath().c_str(), O_RDONLY);
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        const auto* bytes = static_cast<const std::uint8_t*>(map);
        for (long k = 0; k < FULL_FILE; ++k) {
            data::record.setFromBytes(bytes + k * data::RECORD_SIZE);
            benchmark::DoNotOptimize(data::record);
        }
        ::munmap(map, size);
    }
}
BENCHMARK(BM_ReferenceMapAndDecode)->Unit(benchmark::kMillisecond);

void BM_ConfirmedWriteRecord(benchmark::State& state) {
    openFullFile();
    data::readRecord(1);
    long k = 1;
    for (auto _ : state) {
        data::writeRecord(k);
        k = k % 100 + 1;
    }
    platform::resetDisk();
}
BENCHMARK(BM_ConfirmedWriteRecord)->Unit(benchmark::kMicrosecond);

// The status change's loop in process, for finding where its time goes: every record
// read, its level changed, its number shown and the record written back buffered,
// then one sync; with the first argument 0 the records are only read and shown, with
// the second 1 the process sleeps between passes as while the user reads the screen.
void BM_StatusChangeLoopInProcess(benchmark::State& state) {
    testing_support::VirtualHost host;
    platform::installHost(&host);
    openFullFile();
    std::int16_t level = 1;
    for (auto _ : state) {
        if (state.range(1) != 0) {
            state.PauseTiming();
            ::usleep(300000);  // the user reads the screen before the next change
            state.ResumeTiming();
        }
        host.type("k");  // the key that begins the next operation
        benchmark::DoNotOptimize(platform::waitKey());
        level = static_cast<std::int16_t>(3 - level);
        for (long k = 1; k <= FULL_FILE; ++k) {
            platform::locate(20, 47);
            platform::writeInteger(k);
            data::readRecord(k);
            data::record.status = level;
            if (state.range(0) != 0) data::writeRecordOf(data::DATA_FILE, k, platform::Durability::BUFFERED);
        }
        if (state.range(0) != 0) data::syncRecords(data::DATA_FILE);
    }
    platform::resetDisk();
    platform::installHost(nullptr);
}
BENCHMARK(BM_StatusChangeLoopInProcess)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_DrawFullScreenIntoTheModel(benchmark::State& state) {
    testing_support::VirtualHost host;
    platform::installHost(&host);
    ui::setColourScheme(1);
    for (auto _ : state) {
        platform::setColours(ui::bright + ui::brown, ui::black);
        platform::clearScreen();
        ui::fillRows(ui::brightWhite, ui::blue);
        ui::drawFrame(1, 80, 1, 24);
        ui::drawDivider(3);
        for (int row = 4; row <= 23; ++row) ui::writeAt(row, 2, std::string(78, 'x'));
        benchmark::DoNotOptimize(platform::screen().version());
    }
}
BENCHMARK(BM_DrawFullScreenIntoTheModel)->Unit(benchmark::kMicrosecond);

}  // namespace
