// The shell's recoveries: the program always goes on with an open data file.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/vocable_record.h"
#include "platform/conditions.h"
#include "platform/disk.h"
#include "platform/fault_injection.h"
#include "shell/shell.h"
#include "support/program_run.h"

namespace {

using testing_support::ProgramRun;

TEST(Recovery, EscWhileAChosenFileCannotBeOpenedFallsBackToTheDefaultFile) {
    ProgramRun program;
    program.skipIntro();
    program.host.doAt([] {
        // A chosen file that was closed and cannot be opened again.
        platform::closeAllFiles();
        data::dataFileName = "CHOSEN.DAT";
        platform::injectFault(platform::FaultSite::OPEN, platform::ERROR_PERMISSION_DENIED);
    });
    program.host.pressEscape();
    program.host.type("x");
    std::string lost;
    std::string active;
    program.host.doAt([&] {
        lost = data::trimBlanks(program.row(11));
        active = data::trimBlanks(program.row(13));
    });
    program.host.type(" ");  // the user is told once, then the menu comes
    program.run();
    EXPECT_EQ(lost, "The data file <CHOSEN.DAT> cannot be opened.");
    EXPECT_EQ(active, "Name of active DATA FILE <VOCABLE.DAT>");
    EXPECT_EQ(data::dataFileName, "VOCABLE.DAT");
    EXPECT_TRUE(platform::isFileOpen(data::DATA_FILE));
    EXPECT_EQ(program.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ");
}

TEST(Recovery, ADanglingLinkNamedLikeTheDefaultFileIsCreatedThrough) {
    ProgramRun program;
    std::filesystem::create_directory(program.directory.path() / "words");
    std::filesystem::create_symlink("words/TARGET.DAT", program.directory.path() / "VOCABLE.DAT");
    program.skipIntro();
    program.run();
    EXPECT_EQ(program.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ");
    EXPECT_EQ(shell::errorCount, 0);
    EXPECT_TRUE(program.directory.exists("words/TARGET.DAT"));
    EXPECT_TRUE(std::filesystem::is_symlink(program.directory.path() / "VOCABLE.DAT"));
}

TEST(Recovery, RestartMakesTheDefaultFileActiveAgain) {
    ProgramRun program;
    program.skipIntro();
    program.host.doAt([] {
        data::dataFileName = "OTHER.DAT";
        platform::injectFault(platform::FaultSite::LENGTH, platform::ERROR_DISK_FULL);
    });
    program.host.type("1");  // the entry screen asks for the record count and meets the full disk
    program.host.type("k");
    program.run();
    EXPECT_EQ(data::dataFileName, "VOCABLE.DAT");
    EXPECT_EQ(program.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ");
}

}  // namespace
