// The one way a file is replaced: whole or not at all, the old file's mode kept, a name of its
// own for the new file, and every refusal before anything changes.
#include "TempDir.h"
#include "Unprivileged.h"

#include "files/AtomicFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

TEST(AtomicFileTest, ReplacesTheFileWholeAndKeepsItsMode) {
    TempDir dir;
    const std::string path = dir.Write("roma.txt", "OLD\r\n");
    ::chmod(path.c_str(), 0640);
    ReplaceFile(path, "NEW\r\n");
    EXPECT_EQ(ReadWholeFile(path), "NEW\r\n");
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"roma.txt"});
}

TEST(AtomicFileTest, ANewFileGetsTheUsualMode) {
    TempDir dir;
    const mode_t mask = ::umask(022);
    ReplaceFile(dir.File("new.txt"), "X");
    ::umask(mask);
    EXPECT_EQ(ModeOf(dir.File("new.txt")), 0644u);
}

TEST(AtomicFileTest, TheOldFileStaysUntilTheNewOneIsWhole) {
    TempDir dir;
    const std::string path = dir.Write("list.csv", "OLD");
    {
        AtomicFile file(path);
        file.Write("half of it");
        EXPECT_EQ(ReadWholeFile(path), "OLD");
        EXPECT_EQ(Entries(dir.Path()).size(), 2u); // the new file beside the old one
    }
    // Never committed: the new file is gone, the old one as it was.
    EXPECT_EQ(ReadWholeFile(path), "OLD");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"list.csv"});
}

TEST(AtomicFileTest, TwoWritersOfOneFileEachHaveANameOfTheirOwn) {
    TempDir dir;
    const std::string path = dir.File("table.txt");
    AtomicFile first(path);
    AtomicFile second(path);
    first.Write("first");
    second.Write("second");
    EXPECT_EQ(Entries(dir.Path()).size(), 2u);
    first.Commit();
    second.Commit();
    EXPECT_EQ(ReadWholeFile(path), "second");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"table.txt"});
}

TEST(AtomicFileTest, ALinkIsFollowedAndStaysALink) {
    TempDir dir;
    const std::string target = dir.Write("real.txt", "OLD");
    fs::create_symlink(target, dir.Path() / "link.txt");
    ReplaceFile(dir.File("link.txt"), "NEW");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.txt"));
    EXPECT_EQ(ReadWholeFile(target), "NEW");
}

TEST(AtomicFileTest, RefusesWhatIsNoFileBeforeChangingAnything) {
    TempDir dir;
    fs::create_directory(dir.Path() / "sub");
    for (const std::string& path : {dir.File("sub"), dir.File("missing/dir/file.txt"),
                                    std::string(), dir.File("sub") + "/"}) {
        try {
            AtomicFile file(path);
            FAIL() << path;
        } catch (const FileError& e) {
            EXPECT_THAT(e.what(), HasSubstr("cannot write " + path)) << path;
        }
    }
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"sub"});
    EXPECT_TRUE(fs::is_empty(dir.Path() / "sub"));
}

// Permission cases run as an ordinary user: root would pass every permission check.
TEST(AtomicFilePermissions, AReadOnlyFileOrDirectoryIsRefusedAndUnchanged) {
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0777);
    const std::string path = dir.Write("roma.txt", "OLD");
    ::chmod(path.c_str(), 0444);
    ChildOutcome outcome = RunUnprivileged([path] { ReplaceFile(path, "NEW"); });
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_THAT(outcome.message, HasSubstr("cannot write " + path + ": Permission denied"));
    EXPECT_EQ(ReadWholeFile(path), "OLD");
    EXPECT_EQ(ModeOf(path), 0444u);

    ::chmod(path.c_str(), 0666);
    ::chmod(dir.Path().c_str(), 0555);
    outcome = RunUnprivileged([path] { ReplaceFile(path, "NEW"); });
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_THAT(outcome.message, HasSubstr("Permission denied"));
    ::chmod(dir.Path().c_str(), 0777);
    EXPECT_EQ(ReadWholeFile(path), "OLD");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"roma.txt"});
}

TEST(RewriteFileTest, EditsTheContentAndRefusesAFileItCannotRead) {
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0777);
    const std::string path = dir.Write("ZIPLO.INI", "A");
    EXPECT_TRUE(RewriteFile(path, [](std::string_view old) { return std::string(old) + "B"; }));
    EXPECT_EQ(ReadWholeFile(path), "AB");
    ::chmod(path.c_str(), 0222);
    const ChildOutcome outcome = RunUnprivileged([path] {
        if (RewriteFile(path, [](std::string_view) { return std::string("lost"); })) {
            throw std::runtime_error("rewrote a file it could not read");
        }
    });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadWholeFile(path), "AB");
}

} // namespace
