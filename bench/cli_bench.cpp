// Speed of export and import on a full data file of 32,767 vocables, each against
// reading and writing the same bytes with a plain copy loop, as cat does: in the
// process, and end to end as the real binary beside cat and dd in the same run,
// with the peak resident memory of each program (its VmHWM) as the counter peak_MB.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_peak_memory.h"
#include "cli/command_line.h"
#include "data/vocable_record.h"

namespace {

constexpr long FULL_FILE = 32767;

// A temporary directory, the current one while the benchmarks run, with a full
// data file and its export made once.
struct CliBenchDirectory {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lingotraxer-cli-bench-" + std::to_string(::getpid()));
    std::filesystem::path previous = std::filesystem::current_path();
    CliBenchDirectory() {
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        writeFullDataFile();
        const int out = ::open("WORDS.TSV", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        cli::run({"export", "--status", "FULL.DAT"}, cli::Streams{0, out, 2});
        ::close(out);
    }
    ~CliBenchDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    // Vocables of typical length, with an umlaut in every one.
    static void writeFullDataFile() {
        std::string bytes;
        for (long k = 1; k <= FULL_FILE; ++k) {
            data::VocableRecord vocable;
            vocable.status = static_cast<std::int16_t>(1 + k % 9);
            data::storeField(vocable.vocable1, "M\x84" "dchen " + std::to_string(k));
            data::storeField(vocable.affix1, "das");
            data::storeField(vocable.vocable2, "girl number " + std::to_string(k));
            data::storeField(vocable.affix2, k % 2 ? "the" : "");
            const auto record = vocable.toBytes();
            bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
        }
        const int fd = ::open("FULL.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        (void)!::write(fd, bytes.data(), bytes.size());
        ::close(fd);
    }
};

const CliBenchDirectory& benchDirectory() {
    static const CliBenchDirectory directory;
    return directory;
}

// Copies a file to another as cat does: 128 KiB reads and writes.
void copyLikeCat(const char* from, const char* to, bool sync) {
    const int in = ::open(from, O_RDONLY);
    const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> buffer(128 * 1024);
    for (ssize_t got; (got = ::read(in, buffer.data(), buffer.size())) > 0;) (void)!::write(out, buffer.data(), got);
    if (sync) ::fdatasync(out);
    ::close(in);
    ::close(out);
}

long fileSize(const char* name) { return static_cast<long>(std::filesystem::file_size(name)); }

void BM_ExportFullFile(benchmark::State& state) {
    benchDirectory();
    const int devNull = ::open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        const int out = ::open("OUT.TSV", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(cli::run({"export", "--status", "FULL.DAT"}, cli::Streams{0, out, devNull}));
        ::close(out);
    }
    ::close(devNull);
    state.SetBytesProcessed(state.iterations() * fileSize("FULL.DAT"));
}
BENCHMARK(BM_ExportFullFile)->Unit(benchmark::kMillisecond);

// The export's baseline: the data file's bytes read and written by a copy loop.
void BM_CopyDataFileLikeCat(benchmark::State& state) {
    benchDirectory();
    for (auto _ : state) copyLikeCat("FULL.DAT", "COPY.DAT", false);
    state.SetBytesProcessed(state.iterations() * fileSize("FULL.DAT"));
}
BENCHMARK(BM_CopyDataFileLikeCat)->Unit(benchmark::kMillisecond);

void BM_ImportFullFile(benchmark::State& state) {
    benchDirectory();
    const int devNull = ::open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove("IMPORT.DAT");
        state.ResumeTiming();
        benchmark::DoNotOptimize(cli::run({"import", "--into", "IMPORT.DAT", "WORDS.TSV"}, cli::Streams{0, 1, devNull}));
    }
    ::close(devNull);
    state.SetBytesProcessed(state.iterations() * fileSize("WORDS.TSV"));
}
BENCHMARK(BM_ImportFullFile)->Unit(benchmark::kMillisecond);

// The import's baselines: the text's bytes read and written by a copy loop, once as
// cat does and once made durable as the import makes its write.
void BM_CopyTextLikeCat(benchmark::State& state) {
    benchDirectory();
    for (auto _ : state) copyLikeCat("WORDS.TSV", "COPY.TSV", state.range(0) != 0);
    state.SetBytesProcessed(state.iterations() * fileSize("WORDS.TSV"));
}
BENCHMARK(BM_CopyTextLikeCat)->Arg(0)->Arg(1)->ArgName("synced")->Unit(benchmark::kMillisecond);

// The import's physical reference: the text read and the records it makes written
// and made durable, as the import does.
void BM_CopyTextAndRecordsSynced(benchmark::State& state) {
    benchDirectory();
    for (auto _ : state) {
        copyLikeCat("WORDS.TSV", "COPY.TSV", false);
        copyLikeCat("FULL.DAT", "COPY.DAT", true);
    }
    state.SetBytesProcessed(state.iterations() * (fileSize("WORDS.TSV") + fileSize("FULL.DAT")));
}
BENCHMARK(BM_CopyTextAndRecordsSynced)->Unit(benchmark::kMillisecond);

// Runs a program with its standard output to a file and waits for it.
void runProgram(std::vector<std::string> words, const char* output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) ::waitpid(child, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}

// End to end: the binary exports the full file, beside cat copying the data file.
void BM_ExportBinary(benchmark::State& state) {
    benchDirectory();
    for (auto _ : state) runProgram({LINGOTRAXER_BINARY, "export", "--status", "FULL.DAT"}, "OUT.TSV");
    state.SetBytesProcessed(state.iterations() * fileSize("FULL.DAT"));
    bench_support::countPeak(state, {LINGOTRAXER_BINARY, "export", "--status", "FULL.DAT"}, "OUT.TSV");
}
BENCHMARK(BM_ExportBinary)->Unit(benchmark::kMillisecond);

void BM_CatDataFileBinary(benchmark::State& state) {
    benchDirectory();
    for (auto _ : state) runProgram({"/bin/cat", "FULL.DAT"}, "COPY.DAT");
    state.SetBytesProcessed(state.iterations() * fileSize("FULL.DAT"));
    bench_support::countPeak(state, {"/bin/cat", "FULL.DAT"}, "COPY.DAT");
}
BENCHMARK(BM_CatDataFileBinary)->Unit(benchmark::kMillisecond);

// End to end: the binary imports the text into a new data file, beside dd writing
// the same records durably from the data file.
void BM_ImportBinary(benchmark::State& state) {
    benchDirectory();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove("IMPORT.DAT");
        state.ResumeTiming();
        runProgram({LINGOTRAXER_BINARY, "import", "-q", "--into", "IMPORT.DAT", "WORDS.TSV"}, "/dev/null");
    }
    state.SetBytesProcessed(state.iterations() * fileSize("WORDS.TSV"));
    std::filesystem::remove("IMPORT.DAT");
    bench_support::countPeak(state, {LINGOTRAXER_BINARY, "import", "-q", "--into", "IMPORT.DAT", "WORDS.TSV"}, "/dev/null");
}
BENCHMARK(BM_ImportBinary)->Unit(benchmark::kMillisecond);

void BM_DdRecordsSyncedBinary(benchmark::State& state) {
    benchDirectory();
    for (auto _ : state)
        runProgram({"/bin/dd", "if=FULL.DAT", "of=COPY.DAT", "bs=128K", "conv=fdatasync", "status=none"}, "/dev/null");
    state.SetBytesProcessed(state.iterations() * fileSize("FULL.DAT"));
    bench_support::countPeak(state, {"/bin/dd", "if=FULL.DAT", "of=COPY.DAT", "bs=128K", "conv=fdatasync", "status=none"},
                             "/dev/null");
}
BENCHMARK(BM_DdRecordsSyncedBinary)->Unit(benchmark::kMillisecond);

}  // namespace
