// Real failures under a running trainer: a data file renamed away, its directory
// removed, a directory where the default data file should be; and a failed sync of
// a status change, whose retry writes the records again before it syncs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/vocable_record.h"
#include "faults/fault_sessions.h"
#include "platform/disk.h"
#include "platform/conditions.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"

namespace {

using fault_tests::record;
using fault_tests::records;
using fault_tests::typeLine;
using testing_support::ProgramRun;

const std::string MAIN_MENU_PROMPT = " Your choice ( 1 - 7 ) ............. ";
const std::string FILE_NAME_MESSAGE = "    File name not accepted !  **** Program cancelled **** Hit any key **** ";
const std::string PATH_MESSAGE = "   PATH not found for this file ! - Program cancelled -  HIT ANY KEY ";
const std::string PATH_FILE_MESSAGE = "   PATH/FILE error  ****  Task cancelled  ****  Hit any key to continue !";

// Rows 21 and 22 as the error handler left them while it waits for its key.
struct ShownAtError {
    std::string row21;
    std::string message;
};

// Adds a vocable; `vanish` runs while the user answers "Input correct", and the
// screen is kept at the error message that follows the confirmation.
void addWhileTheFileVanishes(ProgramRun& program, std::function<void()> vanish, ShownAtError& shown) {
    program.skipIntro();
    program.host.type("1");
    program.host.type("N");
    for (const char* text : {"Maus", "die", "mouse", "the"}) typeLine(program.host, text);
    program.host.doAt(std::move(vanish));
    program.host.type("y");
    program.host.doAt([&] {
        shown.row21 = program.row(21);
        shown.message = program.text(22, 4, 75);
    });
}

TEST(VanishedDataFile, AnAddToAFileRenamedAwayIsNotClaimedSavedAndTheDefaultFileComesBackByName) {
    ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", records({1, 4}));
    ShownAtError shown;
    addWhileTheFileVanishes(
        program, [&] { std::filesystem::rename(program.directory.path() / "VOCABLE.DAT", program.directory.path() / "MOVED.DAT"); },
        shown);
    program.host.type(" ");
    program.run();
    EXPECT_EQ(shown.message.substr(0, FILE_NAME_MESSAGE.size()), FILE_NAME_MESSAGE);
    EXPECT_EQ(shown.row21.find("has been saved"), std::string::npos);
    EXPECT_EQ(program.text(22, 30, 37), MAIN_MENU_PROMPT);
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), "");
    EXPECT_TRUE(program.directory.exists("VOCABLE.DAT"));
}

TEST(VanishedDataFile, AnAddAfterItsDirectoryWasRemovedIsNotClaimedSavedAndTheRunEnds) {
    ProgramRun program;
    const std::filesystem::path work = program.directory.path() / "work";
    std::filesystem::create_directory(work);
    std::filesystem::current_path(work);
    program.directory.writeFile("work/VOCABLE.DAT", records({1, 4}));
    ShownAtError shown;
    addWhileTheFileVanishes(program, [&] { std::filesystem::remove_all(work); }, shown);
    std::string reopenMessage;
    program.host.type(" ");  // the restart cannot open the default file in a removed directory
    program.host.doAt([&] { reopenMessage = program.text(22, 4, 75); });
    program.host.type(" ");  // nor can the restart after it
    const bool ended = program.run();
    std::filesystem::current_path(program.directory.path());
    EXPECT_EQ(shown.message.substr(0, PATH_MESSAGE.size()), PATH_MESSAGE);
    EXPECT_EQ(shown.row21.find("has been saved"), std::string::npos);
    EXPECT_EQ(reopenMessage.substr(0, PATH_MESSAGE.size()), PATH_MESSAGE);
    ASSERT_TRUE(ended);
    EXPECT_EQ(program.end.status, 1);
    EXPECT_EQ(program.end.message, "cannot open VOCABLE.DAT: No such file or directory");
}

TEST(DefaultDataFile, ADirectoryInItsPlaceEndsTheRunWhenTheRestartFailsAgain) {
    ProgramRun program;
    std::filesystem::create_directory(program.directory.path() / "VOCABLE.DAT");
    program.skipIntro();
    std::string message;
    program.host.doAt([&] { message = program.text(22, 4, 75); });
    program.host.type(" ");
    ASSERT_TRUE(program.run());
    EXPECT_EQ(message.substr(0, PATH_FILE_MESSAGE.size()), PATH_FILE_MESSAGE);
    EXPECT_EQ(program.end.status, 1);
    EXPECT_EQ(program.end.message, "cannot open VOCABLE.DAT: Is a directory");
}

TEST(DefaultDataFile, ARestartThatOpensItAfterAFailureGoesOnToTheMainMenu) {
    ProgramRun program;
    std::filesystem::create_directory(program.directory.path() / "VOCABLE.DAT");
    program.skipIntro();
    program.host.doAt([&] { std::filesystem::remove(program.directory.path() / "VOCABLE.DAT"); });
    program.host.type(" ");
    EXPECT_FALSE(program.run());
    EXPECT_EQ(program.text(22, 30, 37), MAIN_MENU_PROMPT);
    EXPECT_EQ(program.end.status, 0);
}

TEST(DefaultDataFile, ARetriedOpenThatFailsAgainWhereItStandsInForAChosenFileEndsTheRun) {
    ProgramRun program;
    program.skipIntro();
    program.host.doAt([] {
        // A chosen file that was closed and cannot be opened again, nor can the default file.
        platform::closeAllFiles();
        data::dataFileName = "CHOSEN.DAT";
        platform::injectFault(platform::FaultSite::OPEN, platform::ERROR_PERMISSION_DENIED, 3);
    });
    program.host.pressEscape();
    program.host.type("x");  // the main menu acts on the Esc after its next key
    program.host.type(" ");  // the write-protect message retries the open
    ASSERT_TRUE(program.run());
    EXPECT_EQ(program.text(21, 2, 78),
              "                     WRITE PROTECTED DISKETTE !                               ");
    EXPECT_EQ(program.end.status, 1);
    EXPECT_EQ(program.end.message, "cannot open VOCABLE.DAT: error number 70");
}

TEST(SyncRetry, AStatusChangeWhoseSyncFailedIsWrittenAgainBeforeTheRetriedSync) {
    ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", records({3, 7, 3, 12, 0, 3}));
    platform::logFileOperations();
    platform::injectFault(platform::FaultSite::SYNC, platform::ERROR_DISK_MEDIA);
    program.skipIntro();
    program.host.type("3");
    program.host.type("N1N3");
    typeLine(program.host, "2");
    typeLine(program.host, "5");
    program.host.type("N y");
    program.host.type("y");  // every level of vocables 2 to 5 to 1; the sync fails
    std::string message;
    program.host.doAt([&] { message = program.text(22, 4, 75); });
    program.host.type("C");
    std::string done;
    program.host.doAt([&] { done = program.text(20, 12, 14); });
    program.run();

    EXPECT_EQ(message.substr(0, 72), "   Drive/Disk not ready !  <A> to ABORT - <C> to CONTINUE   Your input: ");
    std::vector<platform::FileOperation> writesAndSyncs;
    for (const platform::FileOperation& operation : platform::fileOperationLog())
        if (operation.site == platform::FaultSite::WRITE || operation.site == platform::FaultSite::SYNC)
            writesAndSyncs.push_back(operation);
    using platform::FaultSite;
    const std::vector<platform::FileOperation> expected = {
        {FaultSite::WRITE, 2}, {FaultSite::WRITE, 3}, {FaultSite::WRITE, 4}, {FaultSite::WRITE, 5},
        {FaultSite::SYNC, 0},  {FaultSite::WRITE, 2}, {FaultSite::WRITE, 3}, {FaultSite::WRITE, 4},
        {FaultSite::WRITE, 5}, {FaultSite::SYNC, 0},
    };
    EXPECT_EQ(writesAndSyncs, expected);
    EXPECT_EQ(done, "Changes DONE !");
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), records({3, 1, 1, 1, 1, 3}));
}

}  // namespace
