// The correction of typed data file names and the rule that refuses what is left
// of a bare drive or directory.
#include <gtest/gtest.h>

#include <string>

#include "data/data_file_selection.h"
#include "data/vocable_record.h"
#include "ui/screen_kit.h"

namespace {

// What a caller makes of a typed text: upper-cased and trimmed, corrected, then
// refused ("") or given the data file extension.
std::string acceptedName(const std::string& typed) {
    std::string name = data::trimBlanks(ui::upperCase(typed));
    data::correctFileName(name, data::DRIVE_LETTERS);
    return data::isRefusedFileName(name) ? "" : name + ".DAT";
}

struct NameCase {
    const char* typed;
    const char* accepted;  // "" when refused
};

const NameCase NAME_CASES[] = {
    {"vocable1", "VOCABLE1.DAT"},
    {"a:franz.txt", "A:FRANZ.DAT"},
    {"my file*?.dat", "MYFILE.DAT"},
    {"verylongname", "VERYLONG.DAT"},
    {"c:\\data\\\\\\english", "C:\\DATA\\ENGLISH.DAT"},
    {"c:/data///english", "C:/DATA/ENGLISH.DAT"},
    {"c:\\data/\\english", "C:\\DATA/ENGLISH.DAT"},  // a mixed run keeps its first
    {"x:abc", "XABC.DAT"},
    {"c:\\data.old\\x", "C:\\DATA.DAT"},
    {"c:/data.old/x", "C:/DATA.DAT"},
    {"c:", ""},
    {"c:\\data\\", ""},
    {"c:/data/", ""},
    {"sub/", ""},
    {"c:/", ""},
    {"..\\abc", ""},
    {"../abc", ""},
    {"", ""},
    // Every forbidden character goes, wherever it stands.
    {";a,b c*d?e<f>g|h+'`\"", "ABCDEFGH.DAT"},
    {"   ", ""},
    {"  name  ", "NAME.DAT"},
    // A colon stays only right after a leading drive letter A to H.
    {"h:x", "H:X.DAT"},
    {"i:x", "IX.DAT"},
    {"ab:c", "ABC.DAT"},
    {"a::b", "A:B.DAT"},
    {":a", "A.DAT"},
    {"c:\\d:e", "C:\\DE.DAT"},
    // The cut keeps the directories and shortens only the bare name.
    {"c:verylongname", "C:VERYLONG.DAT"},
    {"c:\\directoryname\\abcdefghijk", "C:\\DIRECTORYNAME\\ABCDEFGH.DAT"},
    {"c:/directoryname/abcdefghijk", "C:/DIRECTORYNAME/ABCDEFGH.DAT"},
    {"\\tmp\\x\\abc", "\\TMP\\X\\ABC.DAT"},
    {"/tmp/x/abc", "/TMP/X/ABC.DAT"},
    {"\\\\\\root", "\\ROOT.DAT"},
    {"///root", "/ROOT.DAT"},
    {"a:\\", ""},
    {"\\", ""},
    {"/", ""},
    {"*.*", ""},
    {".dat", ""},
};

TEST(FileNameCorrection, TypedNamesBecomeTheseDataFileNames) {
    for (const NameCase& nameCase : NAME_CASES)
        EXPECT_EQ(acceptedName(nameCase.typed), nameCase.accepted) << "typed \"" << nameCase.typed << "\"";
}

TEST(FileNameCorrection, OnlyTheGivenDriveLettersKeepTheirColon) {
    std::string name = "C:X";
    data::correctFileName(name, "AB");
    EXPECT_EQ(name, "CX");
    name = "B:X";
    data::correctFileName(name, "AB");
    EXPECT_EQ(name, "B:X");
}

TEST(FileNameCorrection, RefusesNothingABareDriveAndABareDirectory) {
    EXPECT_TRUE(data::isRefusedFileName(""));
    EXPECT_TRUE(data::isRefusedFileName("A:"));
    EXPECT_TRUE(data::isRefusedFileName("C:\\DATA\\"));
    EXPECT_TRUE(data::isRefusedFileName("C:/DATA/"));
    EXPECT_FALSE(data::isRefusedFileName("C:\\DATA"));
    EXPECT_FALSE(data::isRefusedFileName("X"));
}

}  // namespace
