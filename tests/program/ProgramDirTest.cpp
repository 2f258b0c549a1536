/*
 * Checks how the program finds its own directory and makes it current. SetProgramPath stores the
 * path that GetProgramDir later reads, so it has to be called first; the result ends in a
 * separator and bare file names then resolve there. A directory that cannot be entered raises
 * InOutError with the system's code and a fixed text, while the forgiving variant answers with the
 * unchanged current directory.
 */
#include "program/ProgramDir.h"
#include "ScopedProgramPath.h"
#include "TempDir.h"
#include "program/Error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {
class ProgramDirTest : public testing::Test {
protected:
    ScopedProgramPath m_program;
};

TEST_F(ProgramDirTest, MakesProgramDirectoryCurrentAndEndsInSeparator) {
    TempDir dir;
    SetProgramPath(dir.File("ziplo"));
    const std::string got = GetProgramDir();
    // Both results are compared with the resolved path, as the temporary directory may lie behind
    // a symbolic link.
    const auto canonical = std::filesystem::canonical(dir.Path()).string();
    EXPECT_EQ(got, canonical + PathSeparator);
    EXPECT_EQ(std::filesystem::current_path().string(), canonical);
}

TEST_F(ProgramDirTest, BareNamesResolveAgainstIt) {
    TempDir dir;
    dir.Write("localita.txt", "x");
    SetProgramPath(dir.File("ziplo"));
    // Called for its effect on the current directory; the returned path is not needed.
    GetProgramDir();
    EXPECT_TRUE(std::filesystem::exists("localita.txt"));
}

TEST_F(ProgramDirTest, MissingDirectoryIsAnInputOutputError) {
    TempDir dir;
    SetProgramPath(dir.File("gone/ziplo"));
    try {
        GetProgramDir();
        // Reached only when nothing was thrown; without it a missing error would pass unnoticed.
        FAIL() << "expected an error";
    } catch (const InOutError& e) {
        EXPECT_EQ(e.Code(), ENOENT);
        EXPECT_STREQ(e.what(), "File not found");
    }
}

TEST_F(ProgramDirTest, IgnoringVariantKeepsCurrentDirectory) {
    TempDir dir;
    std::filesystem::current_path(dir.Path());
    SetProgramPath(dir.File("gone/ziplo"));
    // Taken before the call: the call must neither fail nor move the current directory.
    const std::string before = std::filesystem::current_path().string();
    EXPECT_EQ(ProgramDirIgnoringErrors(), before + PathSeparator);
    EXPECT_EQ(std::filesystem::current_path().string(), before);
}

TEST(InOutErrorText, MapsSystemCodes) {
    EXPECT_EQ(InOutErrorText(ENOENT), "File not found");
    EXPECT_EQ(InOutErrorText(ENOTDIR), "Invalid filename");
    EXPECT_EQ(InOutErrorText(EINVAL), "Invalid filename");
    EXPECT_EQ(InOutErrorText(EMFILE), "Too many open files");
    EXPECT_EQ(InOutErrorText(EACCES), "File access denied");
    // A code without a text of its own is reported by number: where EIO is 5, as on Linux, the
    // text is "I/O error 5".
    EXPECT_EQ(InOutErrorText(EIO), "I/O error " + std::to_string(EIO));
}

TEST_F(ProgramDirTest, FileInPlaceOfDirectoryIsInvalidFilename) {
    TempDir dir;
    dir.Write("plain", "x");
    // The parent of the program path is a regular file, so it exists but cannot be entered.
    SetProgramPath(dir.File("plain/ziplo"));
    EXPECT_THROW(
        {
            try {
                GetProgramDir();
            } catch (const InOutError& e) {
                EXPECT_STREQ(e.what(), "Invalid filename");
                // EXPECT_THROW checks the type but gives no access to the exception, so the text
                // is checked inside and the exception passed on.
                throw;
            }
        },
        InOutError);
}
} // namespace
