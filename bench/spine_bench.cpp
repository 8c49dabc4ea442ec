// Speed of the data file and the screen: every record of a full file read through
// the record buffer against one plain read of the same file, a confirmed record
// write, and a whole screen drawn into the model.
#include <benchmark/benchmark.h>

#include <fcntl.h>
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

void BM_ReadEveryRecordThroughTheBuffer(benchmark::State& state) {
    openFullFile();
    for (auto _ : state) {
        const long count = data::recordCount();
        for (long k = 1; k <= count; ++k) data::readRecord(k);
        benchmark::DoNotOptimize(data::record);
    }
    state.counters["records"] = static_cast<double>(FULL_FILE);
    platform::resetDisk();
}
BENCHMARK(BM_ReadEveryRecordThroughTheBuffer)->Unit(benchmark::kMillisecond);

void BM_ReadTheFileOnceSequentially(benchmark::State& state) {
    std::vector<char> buffer(FULL_FILE * data::RECORD_SIZE);
    for (auto _ : state) {
        const int fd = ::open(fullFilePath().c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        ::close(fd);
    }
}
BENCHMARK(BM_ReadTheFileOnceSequentially)->Unit(benchmark::kMillisecond);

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
