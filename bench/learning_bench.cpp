// Speed of choosing the next vocable: the once round on a full file of 32,767
// vocables with one vocable left untested (in the middle or at an end of the
// range), and the weighted choice, in records read per question and in time
// against one read of the whole file that decodes every record.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/vocable_record.h"
#include "learning/level_control.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "support/virtual_host.h"

namespace {

constexpr long FULL_FILE = 32767;

// The scripted host with a count of the random fractions drawn: one draw of a
// vocable number reads one record.
class CountingHost final : public platform::Host {
public:
    long draws = 0;

    void show(const platform::ScreenModel& screen) override { inner_.show(screen); }
    std::optional<platform::KeyPress> pollKey() override { return inner_.pollKey(); }
    void type(const std::string& keys) { inner_.type(keys); }
    platform::KeyPress waitKey() override { return inner_.waitKey(); }
    void waitForInput(double seconds) override { inner_.waitForInput(seconds); }
    bool takeTrappedEscape() override { return inner_.takeTrappedEscape(); }
    void startTone(double hertz, double seconds) override { inner_.startTone(hertz, seconds); }
    void speak(const std::vector<platform::SpokenWords>& words) override { inner_.speak(words); }
    void bell() override { inner_.bell(); }
    double monotonicSeconds() override { return inner_.monotonicSeconds(); }
    void sleepSeconds(double seconds) override { inner_.sleepSeconds(seconds); }
    double secondsSinceMidnight() override { return inner_.secondsSinceMidnight(); }
    void seedRandom(double seed) override { inner_.seedRandom(seed); }
    double nextRandom() override {
        ++draws;
        return inner_.nextRandom();
    }
    bool monochrome() override { return inner_.monochrome(); }

private:
    testing_support::VirtualHost inner_;
};

// A temporary directory with a full data file, removed when the benchmarks end.
struct FullFile {
    std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("lingotraxer-learning-bench-" + std::to_string(::getpid()));
    std::string path = (directory / "FULL.DAT").string();

    FullFile() {
        std::filesystem::create_directories(directory);
        std::string bytes(static_cast<std::size_t>(FULL_FILE * data::RECORD_SIZE), ' ');
        for (long k = 0; k < FULL_FILE; ++k) {
            bytes[static_cast<std::size_t>(k * data::RECORD_SIZE)] = static_cast<char>(1 + k % 9);
            bytes[static_cast<std::size_t>(k * data::RECORD_SIZE + 1)] = 0;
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

// Seconds of one read of the whole file into memory that decodes every record, the
// best of several.
double plainReadSeconds() {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(FULL_FILE * data::RECORD_SIZE));
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const int fd = ::open(fullFile().path.c_str(), O_RDONLY);
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        for (long k = 0; k < got / data::RECORD_SIZE; ++k) {
            data::record.setFromBytes(buffer.data() + k * data::RECORD_SIZE);
            benchmark::DoNotOptimize(data::record);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// The host with the full file open; its generator is seeded once from the machine's
// entropy, so that every run of a benchmark draws a fresh sample.
CountingHost& openFullFile() {
    static CountingHost host;
    static const bool seeded = (host.seedRandom(static_cast<double>(std::random_device{}())), true);
    (void)seeded;
    platform::installHost(&host);
    platform::resetDisk();
    data::dataFileName = fullFile().path;
    data::openDataFile();
    return host;
}

// Runs questions of the selection; reports reads per question and the time of a
// question as a multiple of one plain read of the file.
void measureQuestions(benchmark::State& state, learning::TestRun& run) {
    CountingHost& host = openFullFile();
    const double plainRead = plainReadSeconds();
    host.draws = 0;
    long questions = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Each question begins after the key that answered the one before.
        host.type("k");
        benchmark::DoNotOptimize(platform::waitKey());
        learning::drawLevelBypass(run);
        benchmark::DoNotOptimize(learning::selectNextVocable(run));
        ++questions;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // One random fraction of each question is the bypass, the others are reads.
    state.counters["reads_per_question"] = static_cast<double>(host.draws - questions) / static_cast<double>(questions);
    state.counters["decoding_reads_per_question"] = took.count() / static_cast<double>(questions) / plainRead;
    state.counters["decoding_read_us"] = plainRead * 1e6;
    platform::resetDisk();
}

// The once round with every vocable asked except one.
void BM_OnceRoundOneVocableLeft(benchmark::State& state) {
    const long untested = state.range(0);
    learning::TestRun run = learning::createTestRun(1, FULL_FILE, learning::TestDirection::LANGUAGE_1, false, 0,
                                                    learning::OnceState::ONCE_REQUESTED);
    for (long number = 1; number <= FULL_FILE; ++number) run.testedFlag[number] = number == untested ? 0 : 1;
    measureQuestions(state, run);
}
BENCHMARK(BM_OnceRoundOneVocableLeft)->Arg(FULL_FILE / 2)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// The weighted choice over the same file, levels 1 to 9 in turn.
void BM_WeightedChoice(benchmark::State& state) {
    learning::TestRun run = learning::createTestRun(1, FULL_FILE, learning::TestDirection::LANGUAGE_1, false, 0,
                                                    learning::OnceState::ONCE_OFF);
    measureQuestions(state, run);
}
BENCHMARK(BM_WeightedChoice)->Unit(benchmark::kMicrosecond);

}  // namespace
