// The one way a file is replaced: whole or not at all, the old file's mode (on Windows its
// attributes) kept, a name of its own for the new file, and every refusal before anything
// changes.
#include "TempDir.h"

#include "files/AtomicFile.h"
#include "files/Paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile // windows.h's name for ReplaceFileA or ReplaceFileW; ours is AtomicFile.h's
#else
#include "Unprivileged.h"

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

#ifndef _WIN32
// The mode 0640 differs from the 0644 a new file gets under a 022 mask, so a replacement that
// merely created a fresh file would fail the mode check.
TEST(AtomicFileTest, ReplacesTheFileWholeAndKeepsItsMode) {
    TempDir dir;
    const std::string path = dir.Write("roma.txt", "OLD\r\n");
    ::chmod(path.c_str(), 0640);
    ReplaceFile(path, "NEW\r\n");
    EXPECT_EQ(ReadWholeFile(path), "NEW\r\n");
    EXPECT_EQ(ModeOf(path), 0640u);
    // One entry left means the new file took over the old name and no working file stayed beside
    // it.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"roma.txt"});
}

TEST(AtomicFileTest, ANewFileGetsTheUsualMode) {
    TempDir dir;
    // The mask belongs to the whole process, so it is pinned for this one call and put back before
    // the check. With 022 a request for 0666 comes out as 0644, whatever mask the test run started
    // with.
    const mode_t mask = ::umask(022);
    ReplaceFile(dir.File("new.txt"), "X");
    ::umask(mask);
    EXPECT_EQ(ModeOf(dir.File("new.txt")), 0644u);
}
#endif

TEST(AtomicFileTest, TheOldFileStaysUntilTheNewOneIsWhole) {
    TempDir dir;
    const std::string path = dir.Write("list.csv", "OLD");
    {
        // The inner scope ends the writer's life without a Commit, which makes the destructor the
        // one that must remove the new file.
        AtomicFile file(path);
        file.Write("half of it");
        // What has been written so far goes to the new file, so a reader of the path still gets
        // the old content in the middle of a write.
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
    // The target does not exist yet, so the two entries are the two writers' own files. A shared
    // name would show as one entry, with the two contents in each other's way.
    EXPECT_EQ(Entries(dir.Path()).size(), 2u);
    first.Commit();
    second.Commit();
    // The later Commit wins whole: it replaces what the first one put there, with no mixing of the
    // two texts.
    EXPECT_EQ(ReadWholeFile(path), "second");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"table.txt"});
}

#ifndef _WIN32
// Links on Windows need privileges, and Wine makes none to test with.
TEST(AtomicFileTest, ALinkIsFollowedAndStaysALink) {
    TempDir dir;
    const std::string target = dir.Write("real.txt", "OLD");
    fs::create_symlink(target, dir.Path() / "link.txt");
    ReplaceFile(dir.File("link.txt"), "NEW");
    // Renaming a new file over the link's own path would turn the link into a plain file and leave
    // the target at OLD. Checking both the link and the target rules that out.
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.txt"));
    EXPECT_EQ(ReadWholeFile(target), "NEW");
}
#endif

TEST(AtomicFileTest, RefusesWhatIsNoFileBeforeChangingAnything) {
    TempDir dir;
    fs::create_directory(dir.Path() / "sub");
    // Four kinds of bad path: a directory, a file whose parent folders are missing, an empty
    // string, and a directory with a trailing slash.
    for (const std::string& path : {dir.File("sub"), dir.File("missing/dir/file.txt"),
                                    std::string(), dir.File("sub") + "/"}) {
        try {
            // The constructor has to throw, since nothing is written or committed here. A refusal
            // that came at Commit would be too late for this test.
            AtomicFile file(path);
            FAIL() << path;
        } catch (const FileError& e) {
            // The message repeats the path as it was given. For the empty string the expected text
            // shrinks to the bare "cannot write ".
            EXPECT_THAT(e.what(), HasSubstr("cannot write " + path)) << path;
        }
    }
    // No stray file in the parent, and none inside "sub" either, where a path ending in a slash
    // could have put one.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"sub"});
    EXPECT_TRUE(fs::is_empty(dir.Path() / "sub"));
}

#ifndef _WIN32
// Permission cases run as an ordinary user: root would pass every permission check.
TEST(AtomicFilePermissions, AReadOnlyFileOrDirectoryIsRefusedAndUnchanged) {
    // The directory is opened to everyone so that the first refusal can come from the file's mode
    // alone.
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0777);
    const std::string path = dir.Write("roma.txt", "OLD");
    ::chmod(path.c_str(), 0444);
    // On POSIX a rename needs write permission on the directory, not on the file it replaces. A
    // 0444 file in a 0777 directory could therefore be swapped out, unless the file's own
    // permission is checked as well.
    ChildOutcome outcome = RunUnprivileged([path] { ReplaceFile(path, "NEW"); });
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_THAT(outcome.message, HasSubstr("cannot write " + path + ": Permission denied"));
    EXPECT_EQ(ReadWholeFile(path), "OLD");
    EXPECT_EQ(ModeOf(path), 0444u);

    ::chmod(path.c_str(), 0666);
    ::chmod(dir.Path().c_str(), 0555);
    // Now the other way round: the file is writable by everyone, but a 0555 directory lets an
    // ordinary user create no new file beside it.
    outcome = RunUnprivileged([path] { ReplaceFile(path, "NEW"); });
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_THAT(outcome.message, HasSubstr("Permission denied"));
    ::chmod(dir.Path().c_str(), 0777);
    EXPECT_EQ(ReadWholeFile(path), "OLD");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"roma.txt"});
}

// RewriteFile hands the old content to the callback and writes back what it returns. Its result
// tells whether that happened, so a file that cannot be read gives false and not an exception.
TEST(RewriteFileTest, EditsTheContentAndRefusesAFileItCannotRead) {
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0777);
    const std::string path = dir.Write("ZIPLO.INI", "A");
    EXPECT_TRUE(RewriteFile(path, [](std::string_view old) { return std::string(old) + "B"; }));
    EXPECT_EQ(ReadWholeFile(path), "AB");
    ::chmod(path.c_str(), 0222);
    // Mode 0222 allows writing but not reading, and the directory is open to all, so failing to
    // read is the one thing that can stop the rewrite. Going on with empty content would replace
    // "AB" with "lost".
    const ChildOutcome outcome = RunUnprivileged([path] {
        if (RewriteFile(path, [](std::string_view) { return std::string("lost"); })) {
            throw std::runtime_error("rewrote a file it could not read");
        }
    });
    // The lambda throws if the rewrite is reported as done, so exit code 0 means RewriteFile
    // returned false and threw nothing.
    EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadWholeFile(path), "AB");
}
#else
// ---- Windows -------------------------------------------------------------------------------

DWORD AttributesOf(const std::string& path) {
    return ::GetFileAttributesW(WideFromUtf8(path).c_str());
}

// Another program's hold on a file, as Excel holds a list it shows: others may read it, not
// write, rename or delete it.
class HeldOpen {
public:
    // Sharing is granted for reading alone, so another open that asks for write or delete access
    // fails with a sharing violation while this handle lives. OPEN_EXISTING keeps a mistyped path
    // from creating a file.
    explicit HeldOpen(const std::string& path)
        : m_h(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() { ::CloseHandle(m_h); }
    // Two copies would close the same handle twice.
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null. Tests assert this first,
    // since without the hold there is nothing to refuse.
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

TEST(AtomicFileTest, ReplacesTheFileWholeAndKeepsItsAttributes) {
    TempDir dir;
    const std::string path = dir.Write("roma.txt", "OLD\r\n");
    ASSERT_TRUE(::SetFileAttributesW(WideFromUtf8(path).c_str(),
                                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    ReplaceFile(path, "NEW\r\n");
    EXPECT_EQ(ReadRegularFile(path), "NEW\r\n");
    // Masked to the two bits set above, so other attributes the file system may add do not matter.
    EXPECT_EQ(AttributesOf(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
              DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE});
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"roma.txt"});
}

TEST(AtomicFileTest, UnicodeNamesAreWrittenAndReadWhole) {
    TempDir dir;
    const std::string folder = PathText(dir.Path() / L"Localit\u00E0");
    fs::create_directory(PathFromText(folder));
    const std::string path = folder + "\\Citt\xC3\xA0.csv";
    // The lone byte EC is a cp1252 letter and not valid UTF-8. The name is converted between
    // encodings, but the content must pass through byte for byte.
    ReplaceFile(path, "comune\r\nForl\xEC\r\n");
    EXPECT_EQ(ReadRegularFile(path), "comune\r\nForl\xEC\r\n");
    // Looks the file up by wide literals instead of the UTF-8 text, so a name decoded wrongly on
    // writing cannot go unnoticed by being decoded the same wrong way on reading.
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / L"Localit\u00E0" / L"Citt\u00E0.csv"));
    EXPECT_TRUE(RewriteFile(path, [](std::string_view old) { return std::string(old) + "x"; }));
    EXPECT_EQ(ReadRegularFile(path), "comune\r\nForl\xEC\r\nx");
    EXPECT_EQ(PathText(PathFromText(path)), path);
}

TEST(AtomicFileTest, AReadOnlyFileIsRefusedAndUnchanged) {
    TempDir dir;
    const std::string path = dir.Write("roma.txt", "OLD");
    ASSERT_TRUE(::SetFileAttributesW(WideFromUtf8(path).c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        ReplaceFile(path, "NEW");
        ADD_FAILURE() << "replaced a read-only file";
    } catch (const FileError& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot write " + path + ": the file is read-only"));
    }
    // The same refusal takes another form here: ReplaceFile throws, RewriteFile returns false.
    EXPECT_FALSE(RewriteFile(path, [](std::string_view) { return std::string("lost"); }));
    ::SetFileAttributesW(WideFromUtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadRegularFile(path), "OLD");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"roma.txt"});
}

TEST(AtomicFileTest, AFileHeldOpenElsewhereIsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    const std::string path = dir.Write("clienti-checked.csv", "OLD");
    const HeldOpen excel(path);
    ASSERT_TRUE(excel.Valid());
    try {
        // Refused in the constructor, before the caller has spent any work on producing content.
        AtomicFile file(path);
        ADD_FAILURE() << "took a file held open elsewhere";
    } catch (const FileError& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot write " + path +
                                        ": the file is open in another program; close it there "
                                        "and try again"));
    }
    EXPECT_FALSE(RewriteFile(path, [](std::string_view) { return std::string("lost"); }));
    EXPECT_EQ(ReadRegularFile(path), "OLD"); // still readable while held
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"clienti-checked.csv"});
}

TEST(AtomicFileTest, AFileOpenedElsewhereWhileWritingKeepsTheOldContent) {
    TempDir dir;
    const std::string path = dir.Write("clienti-checked.csv", "OLD");
    // Opened while nobody holds the file, so the constructor succeeds and the conflict first shows
    // at Commit.
    AtomicFile file(path);
    file.Write("NEW");
    {
        const HeldOpen excel(path);
        ASSERT_TRUE(excel.Valid());
        try {
            file.Commit();
            ADD_FAILURE() << "replaced a file held open elsewhere";
        } catch (const FileError& e) {
            EXPECT_THAT(e.what(), HasSubstr("the file is open in another program"));
        }
    }
    EXPECT_EQ(ReadRegularFile(path), "OLD");
    // The writer is still alive at this point, so the new file was removed by the failed Commit
    // itself and not by the destructor.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"clienti-checked.csv"});
}
#endif

} // namespace
