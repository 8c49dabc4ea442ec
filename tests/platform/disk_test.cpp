// Disk and printer services against real files: the conditions that real host
// failures raise, the DOS-name mapping, the directory search and the printer file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>

#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"
#include "support/virtual_host.h"

namespace {

using testing_support::TempDirectory;

// Runs the disk and printer functions on real files in a temporary directory and checks the
// conditions raised, the bytes left in the files and the order of file operations. A failure
// reaches the installed condition handler: the fixture's handler throws ConditionRaised, which
// conditionOf turns back into a number, while the retry tests install handlers that return and so
// have the failed step run again. Open files, faults and handlers belong to the platform and
// outlive a test, so the fixture resets them around it.
struct ConditionRaised {
    int number;
};

class DiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installHost(&host);
        platform::resetDisk();
        platform::clearFaults();
        // Throwing leaves the failing platform call at once. A handler that returned would have
        // the step tried again, without end for a lasting failure.
        platform::installConditionHandler([](int number) { throw ConditionRaised{number}; });
    }
    // This runs before the fixture's members are destroyed, so files are closed while their
    // directory still exists.
    void TearDown() override {
        platform::resetDisk();
        platform::clearFaults();
        platform::installConditionHandler(nullptr);
    }
    // Runs the step and gives the number of the condition it raised, or 0 if it ran through. Other
    // exceptions pass on and fail the test.
    template <typename Step>
    int conditionOf(Step step) {
        try {
            step();
        } catch (const ConditionRaised& raised) {
            return raised.number;
        }
        return 0;
    }

    testing_support::VirtualHost host;
    TempDirectory directory;
    // One record of zero bytes, used where the content does not matter, and as the target of a
    // read.
    std::array<std::uint8_t, platform::RECORD_LENGTH> buffer{};
};

TEST_F(DiskTest, RealFailuresRaiseTheirConditions) {
    // The name exists but belongs to a directory, which is told apart from a missing path.
    std::filesystem::create_directory(directory.path() / "FOLDER.DAT");
    EXPECT_EQ(conditionOf([] { platform::openFile(1, "FOLDER.DAT"); }), platform::ERROR_PATH_FILE_ACCESS);
    EXPECT_EQ(conditionOf([] { platform::openFile(1, "NODIR\\X.DAT"); }), platform::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(conditionOf([] { platform::openFile(1, "C:\\NO_SUCH_DIR_HERE\\X.DAT"); }),
              platform::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(conditionOf([] { platform::openFile(1, "Z:X.DAT"); }), platform::ERROR_DEVICE_UNAVAILABLE);
    EXPECT_EQ(conditionOf([] { platform::openFile(1, "A\"B.DAT"); }), platform::ERROR_BAD_FILE_NAME);
    EXPECT_EQ(conditionOf([] { platform::openFile(1, "C:\\"); }), platform::ERROR_BAD_FILE_NAME);
    EXPECT_EQ(conditionOf([] { platform::openFile(4, "X.DAT"); }), platform::ERROR_BAD_FILE_NAME_OR_NUMBER);
    // Opening makes a missing file, but deleting one is a condition.
    EXPECT_EQ(conditionOf([] { platform::deleteFile("GONE.DAT"); }), platform::ERROR_FILE_NOT_FOUND);
    // A search in a missing directory raises a condition, whereas a pattern that merely matches
    // nothing gives an empty name.
    EXPECT_EQ(conditionOf([] { platform::findFirstFile("NODIR\\*.*"); }), platform::ERROR_PATH_NOT_FOUND);
}

TEST_F(DiskTest, OpeningAnOpenNumberIsRefused) {
    platform::openFile(2, "A.DAT");
    // B.DAT is a different file, so it is the number 2 that is refused, not the name.
    EXPECT_EQ(conditionOf([] { platform::openFile(2, "B.DAT"); }), platform::ERROR_FILE_ALREADY_OPEN);
}

TEST_F(DiskTest, AWriteProtectedFileRaisesPermissionDenied) {
    // Root may write everywhere but here: this file refuses writers to everyone.
    if (!std::filesystem::exists("/sys/kernel/notes")) GTEST_SKIP() << "no /sys/kernel/notes on this machine";
    // The leading backslash stands for the root of the host's file system, and the capitals are
    // matched to the existing lower-case names.
    EXPECT_EQ(conditionOf([] { platform::openFile(1, "\\SYS\\KERNEL\\NOTES"); }),
              platform::ERROR_PERMISSION_DENIED);
}

TEST_F(DiskTest, AFullDiskRaisesDiskFull) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    platform::openFile(1, "\\DEV\\FULL");
    // This device can be opened but fails writes for lack of space. The write is synced by
    // default, so the failure comes out of this same call.
    EXPECT_EQ(conditionOf([this] { platform::writeFileRecord(1, 1, buffer.data()); }), platform::ERROR_DISK_FULL);
}

TEST_F(DiskTest, AFileSizeLimitFailsTheAppendAndLeavesNoPartialRecord) {
    // With records of 122 bytes, these 200 bytes are record 1 and part of record 2. Writing record
    // 2 replaces the rest and extends the file to 244 bytes.
    directory.writeFile("LIMIT.DAT", std::string(200, 'r'));
    // The limit is set in a child process, so that it cannot touch the test runner.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Of record 3 only 300 - 244 = 56 bytes fit under the limit, so the system can accept part
        // of it before it refuses.
        const rlimit limit{300, 300};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int raised = 0;
        // The child reports the condition as its exit status. _exit skips destructors, which would
        // otherwise remove the directory the parent still needs. Without a condition the status is
        // 0, which fails the comparison below.
        platform::installConditionHandler([](int number) { ::_exit(number); });
        platform::openFile(1, "LIMIT.DAT");
        const std::array<std::uint8_t, platform::RECORD_LENGTH> record{};
        platform::writeFileRecord(1, 2, record.data());  // bytes 122-243 fit
        platform::writeFileRecord(1, 3, record.data());  // bytes 244-365 do not
        ::_exit(raised);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A write beyond the limit can also bring a signal that ends the process by default; the child
    // must have exited by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), platform::ERROR_DISK_FULL);
    // Two whole records remain: whatever part of record 3 was written has been cut off again.
    EXPECT_EQ(directory.readFile("LIMIT.DAT").size(), 244u);
}

TEST_F(DiskTest, DosNamesMapToHostPaths) {
    // Directories in mixed case show which spelling wins when a name is given in another one.
    std::filesystem::create_directories(directory.path() / "data" / "Sub");
    EXPECT_EQ(platform::hostPath("A:X.DAT"), "X.DAT");
    // Parts that exist take the spelling found on the host (data, Sub); the missing last part
    // keeps the spelling it was given.
    EXPECT_EQ(platform::hostPath("DATA\\SUB\\X.DAT"), "data/Sub/X.DAT");
    EXPECT_EQ(platform::hostPath("data/sub/x.dat"), "data/Sub/x.dat");
    EXPECT_EQ(platform::hostPath("C:\\TMP\\X.DAT").substr(0, 1), "/");
    // The single DOS byte 132, an a with umlaut, becomes the two UTF-8 bytes C3 A4.
    EXPECT_EQ(platform::hostPath(std::string("K") + static_cast<char>(132) + "SE.DAT"), "K\xC3\xA4SE.DAT");
}

TEST_F(DiskTest, NamesOfNoFileAreRefusedWhicheverSeparatorTheyUse) {
    std::filesystem::create_directory(directory.path() / "SUB");
    // These names end in a separator or have nothing before the extension. tryOpenFile returns the
    // condition number and does not call the handler.
    for (const char* name : {"SUB\\", "SUB/", "C:\\", "C:/", "\\", "/", "SUB\\.DAT", "SUB/.DAT", "/.DAT", ".DAT"})
        EXPECT_EQ(platform::tryOpenFile(1, name), platform::ERROR_BAD_FILE_NAME) << name;
    // The same number opens now, so the refusals above have not left it occupied.
    EXPECT_EQ(platform::tryOpenFile(1, "SUB/X.DAT"), 0);
    EXPECT_TRUE(directory.exists("SUB/X.DAT"));
}

TEST_F(DiskTest, DirectorySearchMatchesWildcardsWithoutRegardToCase) {
    for (const char* name : {"ONE.DAT", "two.dat", "THREE.TXT", "README"}) directory.writeFile(name, "");
    std::filesystem::create_directory(directory.path() / "DIR.DAT");
    // Collects the names until the search gives an empty one. Sorting is needed because a
    // directory lists its entries in no fixed order.
    auto all = [](const std::string& pattern) {
        std::vector<std::string> names;
        for (std::string name = platform::findFirstFile(pattern); !name.empty(); name = platform::findNextFile())
            names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    };
    // DIR.DAT fits the pattern but is a directory, so it is left out; two.dat is given in its own
    // spelling.
    EXPECT_EQ(all("*.DAT"), (std::vector<std::string>{"ONE.DAT", "two.dat"}));
    // T and two question marks cover at most three characters, so "two" fits and "THREE" does not.
    EXPECT_EQ(all("A:T??.*"), (std::vector<std::string>{"two.dat"}));
    // README has no extension and is still matched by *.*, which makes four files without the
    // directory.
    EXPECT_EQ(all("*.*").size(), 4u);
    // A path ending in a separator searches for everything in that directory.
    EXPECT_EQ(all(".\\"), all("*.*"));
    EXPECT_TRUE(all("*.XYZ").empty());
}

TEST_F(DiskTest, ReplaceRenamesOverTheTargetAndRenameRefusesAnExistingOne) {
    directory.writeFile("NEW.TMP", "new");
    directory.writeFile("OLD.DAT", "old");
    // The refusal must leave both files as they are, since the replacement below still needs
    // NEW.TMP.
    EXPECT_EQ(conditionOf([] { platform::renameFile("NEW.TMP", "OLD.DAT"); }), platform::ERROR_FILE_ALREADY_EXISTS);
    // The target is named first, the finished file second.
    platform::replaceFile(platform::Replacement{"OLD.DAT", "NEW.TMP"});
    EXPECT_EQ(directory.readFile("OLD.DAT"), "new");
    EXPECT_FALSE(directory.exists("NEW.TMP"));
}

TEST_F(DiskTest, AnOpenFileIsRecognisedUnderEverySpellingOfItsName) {
    directory.writeFile("vocable.dat", "");
    directory.writeFile("OTHER.DAT", "");
    std::filesystem::create_directory(directory.path() / "sub");
    // The link's target is resolved from the link's own directory, so ../vocable.dat is the file
    // one level up.
    std::filesystem::create_symlink("../vocable.dat", directory.path() / "sub" / "LINK.DAT");
    platform::openFile(1, "VOCABLE.DAT");
    // The last name shares no spelling with the open file; it is recognised because it leads to
    // the same file.
    for (const char* name : {"vocable.dat", ".\\VOCABLE.DAT", "C:VOCABLE.DAT", "sub/../Vocable.Dat", "SUB\\LINK.DAT"})
        EXPECT_TRUE(platform::namesOpenFile(name, 1)) << name;
    // Missing files and a malformed name simply give false. A condition here would throw and fail
    // the test.
    for (const char* name : {"OTHER.DAT", "MISSING.DAT", "SUB\\VOCABLE.DAT", "A\"B.DAT"})
        EXPECT_FALSE(platform::namesOpenFile(name, 1)) << name;
    // The file is open, but under number 1, so the question for number 2 is answered with no.
    EXPECT_FALSE(platform::namesOpenFile("VOCABLE.DAT", 2));
}

// What happens to an open file's name while the program writes it.
struct VanishingCase {
    const char* name;
    // Changes the directory behind the program's back, while file 1 is open on SUB\A.DAT.
    void (*vanish)(const TempDirectory&);
    int condition;
};

// The first three cases leave the directory in place, so the file counts as not found; in the last
// the directory is gone as well, which is a missing path.
const VanishingCase VANISHING_CASES[] = {
    {"unlinked", [](const TempDirectory& d) { std::filesystem::remove(d.path() / "SUB" / "A.DAT"); },
     platform::ERROR_FILE_NOT_FOUND},
    {"renamed away",
     [](const TempDirectory& d) { std::filesystem::rename(d.path() / "SUB" / "A.DAT", d.path() / "SUB" / "B.DAT"); },
     platform::ERROR_FILE_NOT_FOUND},
    {"replaced by another file",
     [](const TempDirectory& d) {
         // The name exists again afterwards but leads to another file, so checking that the name
         // exists would not be enough.
         d.writeFile("SUB/NEW.DAT", "");
         std::filesystem::rename(d.path() / "SUB" / "NEW.DAT", d.path() / "SUB" / "A.DAT");
     },
     platform::ERROR_FILE_NOT_FOUND},
    {"directory removed", [](const TempDirectory& d) { std::filesystem::remove_all(d.path() / "SUB"); },
     platform::ERROR_PATH_NOT_FOUND},
};

TEST_F(DiskTest, AWriteCountsAsDoneOnlyWhileTheNameStillPointsToTheOpenFile) {
    for (const VanishingCase& c : VANISHING_CASES) {
        for (const platform::Durability durability : {platform::Durability::SYNCED, platform::Durability::BUFFERED}) {
            SCOPED_TRACE(std::string(c.name) + (durability == platform::Durability::SYNCED ? ", synced" : ", bulk"));
            std::filesystem::create_directory(directory.path() / "SUB");
            platform::openFile(1, "SUB\\A.DAT");
            platform::writeFileRecord(1, 1, buffer.data());
            c.vanish(directory);
            // The system goes on accepting writes to an open file whose name is gone, so no write
            // error reports the loss. A synced write must notice it itself; a buffered one may be
            // held until syncFile, so both calls are in the step.
            EXPECT_EQ(conditionOf([&] {
                          platform::writeFileRecord(1, 2, buffer.data(), durability);
                          platform::syncFile(1);
                      }),
                      c.condition);
            // Frees number 1 for the next round; the directory is removed with any file the case
            // left in it, because the round begins by making it anew.
            platform::closeFile(1);
            std::filesystem::remove_all(directory.path() / "SUB");
        }
    }
}

// A receiver that notes each condition and has the failed step run again.
std::vector<int> retried;
void retryEveryCondition(int number) { retried.push_back(number); }

using platform::FaultSite;
using platform::FileOperation;

TEST_F(DiskTest, ARetryAfterAFailedSyncWritesAgainWhatTheSyncMayHaveLost) {
    // The list is global and keeps what an earlier retry test put there.
    retried.clear();
    platform::installConditionHandler(retryEveryCondition);
    platform::openFile(1, "A.DAT");
    // The log starts after the open, so it shows only writes and syncs.
    platform::logFileOperations();
    platform::writeFileRecord(1, 1, buffer.data(), platform::Durability::BUFFERED);
    // Set only after record 1 is buffered, so that the failing sync has both an earlier and a
    // current record to answer for.
    platform::injectFault(FaultSite::SYNC, platform::ERROR_DISK_MEDIA);
    platform::writeFileRecord(1, 2, buffer.data());
    platform::syncFile(1);  // nothing is left to write again
    EXPECT_EQ(retried, std::vector<int>{platform::ERROR_DISK_MEDIA});
    // Records 1 and 2 are written, the sync fails, then 2 and 1 are written again before the next
    // sync. Syncing alone would not do: after a failed sync the system may have dropped the data
    // and report success the next time. The final sync comes from syncFile.
    EXPECT_EQ(platform::fileOperationLog(),
              (std::vector<FileOperation>{{FaultSite::WRITE, 1}, {FaultSite::WRITE, 2}, {FaultSite::SYNC, 0},
                                          {FaultSite::WRITE, 2}, {FaultSite::WRITE, 1}, {FaultSite::SYNC, 0},
                                          {FaultSite::SYNC, 0}}));
    EXPECT_EQ(directory.readFile("A.DAT").size(), 2 * platform::RECORD_LENGTH);
}

// Records written into lent memory are held there: a write into it again goes there,
// and a retry after a failed sync writes each record again from that memory as a
// write of its own, in the order of the file. Memory taken back is copied first, so
// changing it afterwards changes nothing that reaches the file.
TEST_F(DiskTest, LentRecordsAreWrittenAgainFromTheLentMemoryUntilTakenBack) {
    retried.clear();
    platform::installConditionHandler(retryEveryCondition);
    std::array<std::uint8_t, 3 * platform::RECORD_LENGTH> block{};
    // Records count from 1, so with 122 bytes each, record 2 begins at byte 122 of the block.
    const auto recordIn = [&block](long k) { return block.data() + (k - 1) * platform::RECORD_LENGTH; };
    for (const bool takenBack : {false, true}) {
        SCOPED_TRACE(takenBack ? "taken back before the sync" : "lent until the sync");
        platform::clearFaults();
        // Empties the file left by the first pass, so its bytes cannot pass for those of the
        // second.
        directory.writeFile("L.DAT", "");
        platform::openFile(1, "L.DAT");
        platform::logFileOperations();
        block.fill('a');
        const std::uint64_t round = platform::lendingRound(1);
        // The bytes to write and the memory that is to hold them are given separately; here they
        // are the same place.
        for (long k = 1; k <= 3; ++k) platform::lendFileRecord(1, k, recordIn(k), recordIn(k));
        if (takenBack) platform::takeBackLentBytes(1);
        // The round number tells a lender whether its memory is still in use: a change means that
        // what was lent before has been let go.
        EXPECT_EQ(platform::lendingRound(1) != round, takenBack);
        const std::array<std::uint8_t, platform::RECORD_LENGTH> second = [] {
            std::array<std::uint8_t, platform::RECORD_LENGTH> bytes{};
            bytes.fill('b');
            return bytes;
        }();
        // The file must keep its "a" bytes although the block is overwritten before the sync. In
        // the other pass record 2 is lent again from a different source, which puts the "b" bytes
        // into the block.
        if (takenBack) block.fill('c');  // the memory is the lender's again
        else platform::lendFileRecord(1, 2, second.data(), recordIn(2));
        platform::injectFault(FaultSite::SYNC, platform::ERROR_DISK_MEDIA);
        platform::syncFile(1);
        // A finished sync ends the lending too, so the number differs in both passes.
        EXPECT_NE(platform::lendingRound(1), round);
        const std::vector<FileOperation> firstWrites =
            takenBack ? std::vector<FileOperation>{{FaultSite::WRITE, 1}, {FaultSite::WRITE, 2}, {FaultSite::WRITE, 3}}
                      : std::vector<FileOperation>{{FaultSite::WRITE, 1}, {FaultSite::WRITE, 2}, {FaultSite::WRITE, 3},
                                                   {FaultSite::WRITE, 2}};
        std::vector<FileOperation> expected = firstWrites;
        expected.push_back({FaultSite::SYNC, 0});
        // After the failed sync each of the three records is written once, even where record 2 had
        // been written twice, because the lent memory holds just its latest bytes.
        expected.insert(expected.end(), {{FaultSite::WRITE, 1}, {FaultSite::WRITE, 2}, {FaultSite::WRITE, 3}});
        expected.push_back({FaultSite::SYNC, 0});
        EXPECT_EQ(platform::fileOperationLog(), expected);
        const std::string a(platform::RECORD_LENGTH, 'a');
        const std::string b(platform::RECORD_LENGTH, 'b');
        EXPECT_EQ(directory.readFile("L.DAT"), takenBack ? a + a + a : a + b + a);
        // Byte 122 is the first of record 2: "b" shows that the second lending went into the
        // block, "c" that the platform left the block alone once it was taken back.
        EXPECT_EQ(block[platform::RECORD_LENGTH], takenBack ? 'c' : 'b');
        platform::closeFile(1);
    }
}

// A receiver of conditions after the change that notes each and has the step run again.
std::vector<int> retriedAfterChange;
// Unlike a condition handler, this one says by its result what is to happen, because the change
// itself has already been made.
platform::AfterChange retryAfterChange(int number) {
    retriedAfterChange.push_back(number);
    return platform::AfterChange::RETRY;
}

// Buffered writes are held and gathered until their sync, but whoever asks the file
// next (its length, a read, closing it) finds them there.
TEST_F(DiskTest, BufferedWritesAreInTheFileForWhateverAsksItNext) {
    // The bytes after "new" are zero, so the record has its full length.
    const std::array<std::uint8_t, platform::RECORD_LENGTH> record{'n', 'e', 'w'};
    // Each entry asks for the file in its own way, without a sync before it.
    const std::pair<const char*, std::function<void()>> askers[] = {
        {"length", [] { EXPECT_EQ(platform::fileLength(1), 3 * static_cast<std::int64_t>(platform::RECORD_LENGTH)); }},
        {"read", [&] {
             // Record 3 is still held when it is read, so the read must give the new bytes and not
             // find the file too short.
             platform::readFileRecord(1, 3, buffer.data());
             EXPECT_EQ(buffer, record);
         }},
        {"close", [] { platform::closeFile(1); }},
    };
    for (const auto& [name, ask] : askers) {
        SCOPED_TRACE(name);
        directory.writeFile("B.DAT", std::string(platform::RECORD_LENGTH, 'o'));
        platform::openFile(1, "B.DAT");
        for (long k = 2; k <= 3; ++k) platform::writeFileRecord(1, k, record.data(), platform::Durability::BUFFERED);
        ask();
        const std::string written(record.begin(), record.end());
        // Read directly from the disk, past the platform, to prove that the held records have
        // really been written out.
        EXPECT_EQ(directory.readFile("B.DAT"), std::string(platform::RECORD_LENGTH, 'o') + written + written);
        // In the "close" round number 1 is closed already, and closing it again must raise
        // nothing.
        platform::closeFile(1);
    }
}

TEST_F(DiskTest, AFailedDirectorySyncRaisesAndItsRetryMakesTheChangeDurable) {
    retried.clear();
    retriedAfterChange.clear();
    platform::installConditionHandler(retryEveryCondition);
    platform::installAfterChangeHandler(retryAfterChange);
    // Started before the open, so that its repetition shows in the log. Files made through the
    // directory helper do not appear there.
    platform::logFileOperations();
    platform::injectFault(FaultSite::SYNC, platform::ERROR_DISK_MEDIA);
    platform::openFile(1, "NEW.DAT");  // created, its directory entry not durable, taken back, made again
    EXPECT_TRUE(directory.exists("NEW.DAT"));
    directory.writeFile("NEW.TMP", "new");
    platform::injectFault(FaultSite::SYNC, platform::ERROR_DISK_MEDIA);
    // After the rename NEW.TMP no longer exists, so running the whole step again could not work.
    // Only the directory sync is repeated, and the other handler is asked.
    platform::replaceFile(platform::Replacement{"OLD.DAT", "NEW.TMP"});  // renamed once, synced twice
    // TearDown takes back the condition handler but not this one.
    platform::installAfterChangeHandler(nullptr);
    EXPECT_EQ(directory.readFile("OLD.DAT"), "new");
    EXPECT_EQ(retried, std::vector<int>{platform::ERROR_DISK_MEDIA});
    EXPECT_EQ(retriedAfterChange, std::vector<int>{platform::ERROR_DISK_MEDIA}) << "the rename is not undone";
    // The first four entries are the open, done twice with its sync; the last three are one
    // rename, the failed sync and the sync that succeeded.
    EXPECT_EQ(platform::fileOperationLog(),
              (std::vector<FileOperation>{{FaultSite::OPEN, 0}, {FaultSite::SYNC, 0}, {FaultSite::OPEN, 0},
                                          {FaultSite::SYNC, 0}, {FaultSite::RENAME, 0}, {FaultSite::SYNC, 0},
                                          {FaultSite::SYNC, 0}}));
}

TEST_F(DiskTest, PrinterAppendsUtf8LinesBrokenAfter80Characters) {
    platform::printText(std::string(1, static_cast<char>(201)) + "x");
    platform::printEndLine();
    platform::printText(std::string(85, 'a'));
    platform::printEndLine();
    platform::printText(std::string(80, 'b'));
    platform::printEndLine();
    // Byte 201 becomes one character of three UTF-8 bytes. 85 characters break into 80 and 5, but
    // exactly 80 give no empty line, since the break waits for an 81st.
    EXPECT_EQ(directory.readFile("PRINTER.TXT"),
              "\xE2\x95\x94x\n" + std::string(80, 'a') + "\n" + "aaaaa\n" + std::string(80, 'b') + "\n");
}

TEST_F(DiskTest, PrinterLineBreakCountsALineAnEarlierRunLeftUnended) {
    // 79 characters but 81 bytes: "A" still fits as the 80th and "B" starts a new line. Counting
    // bytes would break before "A".
    directory.writeFile("PRINTER.TXT", std::string(78, 'x') + "\xE2\x95\x94");  // 79 characters
    platform::printText("AB");
    platform::printEndLine();
    EXPECT_EQ(directory.readFile("PRINTER.TXT"), std::string(78, 'x') + "\xE2\x95\x94" + "A\nB\n");
}

TEST_F(DiskTest, APrinterFileThatCannotBeWrittenIsADeviceFaultAndARetryDoublesNothing) {
    // A directory in the file's place makes the open fail. For the printer this is reported as a
    // device fault, not as a file condition.
    std::filesystem::create_directory(directory.path() / "PRINTER.TXT");
    EXPECT_EQ(conditionOf([] { platform::printText("line"); }), platform::ERROR_DEVICE_FAULT);
    std::filesystem::remove(directory.path() / "PRINTER.TXT");
    platform::injectFault(platform::FaultSite::PRINT, platform::ERROR_OUT_OF_PAPER);
    EXPECT_EQ(conditionOf([] { platform::printText("line"); }), platform::ERROR_OUT_OF_PAPER);
    platform::printText("line");
    // Two attempts failed before the third succeeded, and the text is there once.
    EXPECT_EQ(directory.readFile("PRINTER.TXT"), "line");
}

// A PRINTER.TXT link planted in the working directory: followed only when it is the
// running user's own, and never to make a file.
TEST_F(DiskTest, APrinterLinkIsFollowedOnlyWhenItIsTheUsersOwnAndNeverToMakeAFile) {
    struct Case {
        const char* name;
        bool victimExists;
        bool othersLink;
        int condition;  // 0: printed into the victim
    };
    const Case cases[] = {
        {"another user's link to a file", true, true, platform::ERROR_DEVICE_FAULT},
        {"another user's dangling link", false, true, platform::ERROR_DEVICE_FAULT},
        {"the user's own dangling link", false, false, platform::ERROR_DEVICE_FAULT},
        {"the user's own link to a file", true, false, 0},
    };
    const std::filesystem::path victim = directory.path() / "victim.txt";
    const std::filesystem::path printer = directory.path() / "PRINTER.TXT";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a missing file is no error here, and removing a link leaves its target alone,
        // so both names can be cleared in any case.
        std::filesystem::remove(victim);
        std::filesystem::remove(printer);
        if (c.victimExists) directory.writeFile("victim.txt", "kept\n");
        std::filesystem::create_symlink(victim, printer);
        if (c.othersLink) {
            // lchown changes the owner of the link itself, not of the file behind it. Giving a
            // file away normally needs root rights.
            ASSERT_EQ(::lchown(printer.c_str(), ::geteuid() + 4711, ::getegid() + 4711), 0);
        }
        EXPECT_EQ(conditionOf([] {
                      platform::printText("line");
                      platform::printEndLine();
                  }),
                  c.condition);
        // The link must not have been replaced by a regular file, even where printing was refused.
        EXPECT_TRUE(std::filesystem::is_symlink(printer));
        // For a dangling link this shows that printing did not create the file it points to.
        EXPECT_EQ(std::filesystem::exists(victim), c.victimExists);
        if (c.victimExists) {
            EXPECT_EQ(directory.readFile("victim.txt"), c.condition == 0 ? "kept\nline\n" : "kept\n");
        }
    }
}

// Every file call of a printout failing in turn: the line goes out whole once the
// retry has gone through, and what the file held before is never cut.
TEST_F(DiskTest, APrinterFailureAtAnyStepLeavesTheFileWholeAndTheRetryPrintsTheLineOnce) {
    // The last line is left unended at 70 characters, so the text must break inside, after ten
    // more.
    const std::string before = "earlier printout\n" + std::string(70, 'x');
    platform::logFileOperations();
    directory.writeFile("PRINTER.TXT", before);
    platform::printText("0123456789AB");  // 12 characters: broken after the 10th
    // A trial printout without faults gives the number of file operations, so the loop below
    // covers them all even if that number changes.
    const long steps = platform::fileOperationCount();
    const std::string printed = directory.readFile("PRINTER.TXT");
    ASSERT_EQ(printed, before + "0123456789\nAB");
    for (long step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        directory.writeFile("PRINTER.TXT", before);
        platform::clearFaults();
        // Makes just the operation with this number fail, counted from 1.
        platform::injectFaultAt(step, platform::ERROR_PERMISSION_DENIED);
        EXPECT_EQ(conditionOf([] { platform::printText("0123456789AB"); }), platform::ERROR_PERMISSION_DENIED);
        // A failure late in the printout comes after bytes may have been added; they must be gone
        // again, or the repeated call would print them twice.
        EXPECT_EQ(directory.readFile("PRINTER.TXT"), before);
        platform::printText("0123456789AB");
        EXPECT_EQ(directory.readFile("PRINTER.TXT"), printed);
    }
}

}  // namespace
