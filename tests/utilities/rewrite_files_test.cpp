// What a deletion and a sort write-back do to the files around the data file: the
// rewritten file keeps its mode, owner and group, a linked data file is rewritten
// where the link leads and the link stays, and links or other things planted under
// the temporary names are never written through nor followed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/fault_injection.h"
#include "support/program_run.h"
#include "utilities/utility_script.h"

namespace {

using testing_support::ProgramRun;
using utilities_tests::numberedRecord;
using utilities_tests::openUtility;
using utilities_tests::typeLine;

namespace fs = std::filesystem;

// Another user and group than the test's own, given to files with chown.
constexpr uid_t OTHER_USER = 4321;
constexpr gid_t OTHER_GROUP = 4322;

const std::string PATH_FILE_ERROR = "   PATH/FILE error  ****  Task cancelled  ****  Hit any key to continue !";

// The records numbered in this order.
std::string recordsNumbered(std::initializer_list<long> numbers) {
    std::string bytes;
    for (long k : numbers) bytes += numberedRecord(k);
    return bytes;
}

// Five vocables in reverse order: a deletion of vocable 2 and a sort by language 1
// each give another file.
const std::string OLD = recordsNumbered({5, 4, 3, 2, 1});

// A rewrite as the user starts it: the keys up to the one that starts it, that key,
// the data file's new content and the letters of its temporary names.
struct Rewrite {
    const char* name;
    std::function<void(ProgramRun&)> keys;
    const char* startKey;
    std::string result;
    const char* alternative;
};

void chooseSecondVocable(ProgramRun& program) {
    openUtility(program, "1");
    typeLine(program, "copy");
    program.host.type(" ");
    typeLine(program, "2");
}

void sortByLanguage1(ProgramRun& program) {
    openUtility(program, "3");
    program.host.type("1 n");
}

const Rewrite REWRITES[] = {
    {"deletion", chooseSecondVocable, "d", recordsNumbered({5, 1, 3, 2}), "T~P"},
    {"write-back", sortByLanguage1, "y", recordsNumbered({1, 2, 3, 4, 5}), "TM~"},
};

struct stat statusOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

mode_t permissionsOf(const struct stat& info) { return info.st_mode & 07777; }

// The data file as the user left it: where the file really is, its mode and owners.
struct DataFileCase {
    const char* name;
    const char* linkTo;  // VOCABLE.DAT is a symbolic link to this file, or null
    mode_t mode;
    uid_t owner;  // -1: the test's own
    gid_t group;
};

const DataFileCase DATA_FILES[] = {
    {"a file for its owner only", nullptr, 0600, static_cast<uid_t>(-1), static_cast<gid_t>(-1)},
    {"a file of another group", nullptr, 0640, static_cast<uid_t>(-1), OTHER_GROUP},
    {"a file of another user", nullptr, 0664, OTHER_USER, OTHER_GROUP},
    {"a link to a file in another directory", "real/DATA.DAT", 0640, static_cast<uid_t>(-1), OTHER_GROUP},
};

TEST(RewriteFiles, TheRewrittenFileKeepsItsModeOwnerAndGroupAndALinkStays) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root";
    for (const Rewrite& rewrite : REWRITES) {
        for (const DataFileCase& c : DATA_FILES) {
            SCOPED_TRACE(std::string(rewrite.name) + " of " + c.name);
            ProgramRun program;
            const fs::path here = program.directory.path();
            const fs::path real = here / (c.linkTo != nullptr ? c.linkTo : "VOCABLE.DAT");
            fs::create_directories(real.parent_path());
            program.directory.writeFile(fs::relative(real, here).string(), OLD);
            if (c.linkTo != nullptr) fs::create_symlink(c.linkTo, here / "VOCABLE.DAT");
            ASSERT_EQ(::chown(real.c_str(), c.owner, c.group), 0);
            ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
            const struct stat before = statusOf(real);
            const mode_t umaskBefore = ::umask(022);
            rewrite.keys(program);
            program.host.type(rewrite.startKey);
            program.run();
            ::umask(umaskBefore);

            const struct stat after = statusOf(real);
            EXPECT_TRUE(S_ISREG(after.st_mode));
            EXPECT_NE(after.st_ino, before.st_ino) << "rewritten through a new file";
            EXPECT_EQ(permissionsOf(after), c.mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(program.directory.readFile(fs::relative(real, here).string()), rewrite.result);
            if (c.linkTo != nullptr) {
                EXPECT_TRUE(fs::is_symlink(here / "VOCABLE.DAT"));
                EXPECT_EQ(fs::read_symlink(here / "VOCABLE.DAT"), c.linkTo);
            }
            for (const fs::path& directory : {here, real.parent_path()})
                for (const auto& entry : fs::directory_iterator(directory)) {
                    const std::string name = entry.path().filename().string();
                    EXPECT_FALSE(name.ends_with("TMP") || name.ends_with(rewrite.alternative)) << name << " left";
                }
        }
    }
}

// ---- things planted under the temporary names --------------------------------------

const fs::path VICTIM = "victim.txt";
const std::string VICTIM_BYTES = "someone else's";

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A symbolic link owned by another user, as one planted in a shared directory.
void plantLink(const fs::path& target, const fs::path& link) {
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), OTHER_USER, OTHER_GROUP), 0);
}

// A device node (a pipe where devices cannot be made).
void plantDevice(const fs::path& path) {
    if (::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
}

// What is under the temporary names before the rewrite starts ("VOCABLE." and the
// last three letters); whether a link is planted at the name the rewrite is about to
// create, just before it does; whether the rewrite can go on.
struct PlantedCase {
    const char* name;
    std::function<void(const fs::path& here, const char* alternative)> plant;
    bool linkAtTheCreation;
    bool rewritten;
};

const PlantedCase PLANTED[] = {
    {"a dangling link at TMP", [](const fs::path& here, const char*) {
         plantLink(here / "away" / "NEW.DAT", here / "VOCABLE.TMP");
     }, false, true},
    {"a link to another's file at TMP", [](const fs::path& here, const char*) {
         plantLink(here / VICTIM, here / "VOCABLE.TMP");
     }, false, true},
    {"a TMP file and a leftover link at the alternative name", [](const fs::path& here, const char* alternative) {
         writeBytes(here / "VOCABLE.TMP", "not ours");
         plantLink(here / VICTIM, here / ("VOCABLE." + std::string(alternative)));
     }, false, true},
    {"a link made at TMP as the rewrite starts", [](const fs::path&, const char*) {}, true, false},
    {"a TMP file and a directory at the alternative name", [](const fs::path& here, const char* alternative) {
         writeBytes(here / "VOCABLE.TMP", "not ours");
         fs::create_directory(here / ("VOCABLE." + std::string(alternative)));
     }, false, false},
    {"a TMP file and a device at the alternative name", [](const fs::path& here, const char* alternative) {
         writeBytes(here / "VOCABLE.TMP", "not ours");
         plantDevice(here / ("VOCABLE." + std::string(alternative)));
     }, false, false},
};

// Plants a link to the victim at the temporary name as the rewrite is about to
// create its file there: after the name rules have looked, before the file is made.
bool rulesLooked = false;
void plantAtTheCreation(platform::FaultSite site) {
    if (site == platform::FaultSite::SEARCH) rulesLooked = true;
    if (site != platform::FaultSite::OPEN || !rulesLooked) return;
    platform::observeSeam(nullptr);
    fs::create_symlink(VICTIM, "VOCABLE.TMP");
}

// The entries under the temporary names, each with its kind, and a link with its
// target and owner, in name order.
std::set<std::string> plantedEntries(const fs::path& directory) {
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("VOCABLE.") || name == "VOCABLE.DAT") continue;
        const struct stat info = statusOf(entry.path());
        std::string text = name + " " + std::to_string(info.st_mode & S_IFMT);
        if (S_ISLNK(info.st_mode))
            text += " -> " + fs::read_symlink(entry.path()).string() + " of " + std::to_string(info.st_uid);
        entries.insert(text);
    }
    return entries;
}

std::string linkEntry(const std::string& name, const fs::path& target, uid_t owner) {
    return name + " " + std::to_string(S_IFLNK) + " -> " + target.string() + " of " + std::to_string(owner);
}

TEST(RewriteFiles, PlantedNamesAreNeverWrittenThroughAndTheDataFileIsWholeEitherWay) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving links to another user needs root";
    for (const Rewrite& rewrite : REWRITES) {
        for (const PlantedCase& c : PLANTED) {
            SCOPED_TRACE(std::string(rewrite.name) + " with " + c.name);
            ProgramRun program;
            const fs::path here = program.directory.path();
            program.directory.writeFile("VOCABLE.DAT", OLD);
            program.directory.writeFile(VICTIM.string(), VICTIM_BYTES);
            c.plant(here, rewrite.alternative);
            std::set<std::string> expected = plantedEntries(here);
            rewrite.keys(program);
            if (c.linkAtTheCreation) {
                program.host.doAt([] {
                    rulesLooked = false;
                    platform::observeSeam(plantAtTheCreation);
                });
                expected.insert(linkEntry("VOCABLE.TMP", VICTIM, ::geteuid()));
            }
            const std::string leftover = "VOCABLE." + std::string(rewrite.alternative);
            if (c.rewritten) expected.erase(linkEntry(leftover, here / VICTIM, OTHER_USER));
            program.host.type(rewrite.startKey);
            std::string message;
            program.host.doAt([&] { message = program.text(22, 4, static_cast<int>(PATH_FILE_ERROR.size())); });
            program.run();

            EXPECT_EQ(program.directory.readFile(VICTIM.string()), VICTIM_BYTES);
            EXPECT_FALSE(fs::exists(here / "away")) << "nothing is made where a link points";
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(here / "VOCABLE.DAT")));
            EXPECT_EQ(plantedEntries(here), expected) << "planted names stay, but a leftover at " << leftover;
            if (c.rewritten) {
                EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), rewrite.result);
            } else {
                EXPECT_EQ(message, PATH_FILE_ERROR);
                EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), OLD);
            }
        }
    }
}

}  // namespace
