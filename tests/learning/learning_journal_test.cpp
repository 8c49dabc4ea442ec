// The learning journal beside the data file: the line each judged question appends
// (language, vocables, outcome, levels), a header only for a new journal, nothing
// for an unjudged question, and a journal that cannot be written changing neither
// the run nor its screens and told once after the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "learning/learning_script.h"
#include "support/program_run.h"

namespace {

using learning_tests::ANIMALS;
using learning_tests::SetUpKeys;
using learning_tests::startRun;
using learning_tests::storedStatus;
using learning_tests::typeLine;
using testing_support::ProgramRun;

const std::string HEADER = "time\tlanguage\tvocable 1\tvocable 2\toutcome\tstatus before\tstatus after\n";

// Both directions at random. Haus asked in language 1, Hund in language 2, then
// Katze (level 5) through the level bypass in language 1.
const std::vector<double> THREE_QUESTIONS = {0.0, 0.0, 0.0, 0.0, 0.5, 0.9, 0.3, 0.99, 0.0};

// Right at once, right after a wrong first try and its hint, wrong twice.
void answerThreeQuestions(ProgramRun& program) {
    SetUpKeys keys;
    keys.direction = "3";
    startRun(program, ANIMALS, keys, THREE_QUESTIONS);
    typeLine(program, "house");
    program.host.type("y");
    typeLine(program, "Hunt");
    typeLine(program, "Hund");
    program.host.type("y");
    typeLine(program, "dog");
    typeLine(program, "kitten");
}

// The lines of a journal without their time stamps, each of which must be local
// ISO 8601 time with its offset.
std::vector<std::string> linesWithoutTime(const std::string& journal) {
    static const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < journal.size()) {
        const std::size_t end = journal.find('\n', start);
        std::string line = journal.substr(start, end - start);
        start = end == std::string::npos ? journal.size() : end + 1;
        const std::size_t tab = line.find('\t');
        EXPECT_TRUE(std::regex_match(line.substr(0, tab), stamp)) << line;
        lines.push_back(line.substr(tab + 1));
    }
    return lines;
}

TEST(LearningJournal, EachJudgedQuestionAppendsItsOutcomeAndLevels) {
    ProgramRun program;
    answerThreeQuestions(program);
    program.run();

    const std::string journal = program.directory.readFile("VOCABLE.LOG");
    ASSERT_TRUE(journal.starts_with(HEADER)) << journal;
    EXPECT_EQ(linesWithoutTime(journal.substr(HEADER.size())),
              (std::vector<std::string>{"1\tHaus\thouse\tright\t1\t2",
                                        "2\tHund\tdog\thinted\t1\t2",
                                        "1\tKatze\tcat\twrong\t5\t3"}));
    EXPECT_EQ(storedStatus(program, 3), 3);
}

TEST(LearningJournal, AnExistingJournalIsAppendedToAndAnEmptyAnswerLeavesNoLine) {
    ProgramRun program;
    const std::string earlier = HEADER + "2026-01-05T10:00:00+01:00\t1\tHaus\thouse\twrong\t2\t1\n";
    program.directory.writeFile("VOCABLE.LOG", earlier);
    startRun(program, ANIMALS, SetUpKeys{}, {0.0, 0.0, 0.0, 0.5});
    typeLine(program, "");  // Haus: empty, not judged
    program.host.type("y");
    typeLine(program, "dog");
    program.run();

    const std::string journal = program.directory.readFile("VOCABLE.LOG");
    ASSERT_TRUE(journal.starts_with(earlier)) << journal;
    EXPECT_EQ(linesWithoutTime(journal.substr(earlier.size())),
              (std::vector<std::string>{"1\tHund\tdog\tright\t1\t2"}));
}

TEST(LearningJournal, AJournalThatCannotBeWrittenChangesNothingAndIsToldAfterTheRun) {
    // The whole run to the quit, once with a journal and once without a way to write it.
    const auto runToQuit = [](ProgramRun& program, std::vector<platform::Cell>& statistics) {
        answerThreeQuestions(program);
        program.host.type("n");
        program.host.doAt([&] { statistics = program.snapshot(); });
        program.host.type(" 7 ");
        EXPECT_TRUE(program.run());
    };
    ProgramRun written;
    std::vector<platform::Cell> writtenStatistics;
    runToQuit(written, writtenStatistics);
    EXPECT_EQ(written.end.notice, "");
    ASSERT_FALSE(writtenStatistics.empty());

    const struct {
        const char* what;
        const char* reason;
    } cases[] = {{"directory", "Is a directory"}, {"symbolic link", "it is a symbolic link"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun refused;
        if (std::string(c.what) == "directory") {
            std::filesystem::create_directory(refused.directory.path() / "VOCABLE.LOG");
        } else {
            refused.directory.writeFile("planted", "keep");
            std::filesystem::create_symlink("planted", refused.directory.path() / "VOCABLE.LOG");
        }
        std::vector<platform::Cell> statistics;
        runToQuit(refused, statistics);
        EXPECT_EQ(refused.end.status, 0);
        EXPECT_EQ(refused.end.message, "");
        EXPECT_EQ(refused.end.notice,
                  std::string("the journal of VOCABLE.DAT could not be written: VOCABLE.LOG: ") + c.reason);
        EXPECT_EQ(statistics, writtenStatistics);
        EXPECT_EQ(refused.directory.readFile("VOCABLE.DAT"), written.directory.readFile("VOCABLE.DAT"));
        if (std::string(c.what) != "directory") {
            EXPECT_EQ(refused.directory.readFile("planted"), "keep");
        }
    }
}

}  // namespace
