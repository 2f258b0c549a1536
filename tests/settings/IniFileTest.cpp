/*
 * Checks reading and writing of the settings file. Reads look at the file anew and give the
 * caller's default when a value is missing or unusable; writes change one key, keep the other
 * lines and raise an error naming the full path when they are refused. The permission cases run
 * the write in a child process as an ordinary user and compare the file from outside. The last
 * test kills a writer again and again to show that the file is replaced as a whole. It relies on
 * POSIX calls for modes, pipes and processes.
 */
#include "settings/IniFile.h"
#include "CaseName.h"
#include "TempDir.h"
#include "Unprivileged.h"
#include "program/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using namespace std::string_literals;
namespace fs = std::filesystem;

// Turns a refusal into text so that it can be compared in one line. "no error" makes a write that
// wrongly succeeded show up as a mismatch; exceptions other than ZiploError are not caught and
// fail the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ZiploError& e) {
        return e.what();
    }
    return "no error";
}

TEST(IniFile, MissingFileSectionOrKeyGiveTheDefault) {
    TempDir dir;
    TIniFile missing(dir.File("ZIPLO.INI"));
    EXPECT_EQ(missing.ReadString("Generale", "Posizione", "Default"), "Default");
    EXPECT_EQ(missing.ReadInteger("S", "Tag", 7), 7);
    // Reading must not create the file.
    EXPECT_FALSE(fs::exists(dir.File("ZIPLO.INI")));

    TIniFile ini(dir.Write("ZIPLO.INI", "[Generale]\r\nAltro=1\r\n"));
    EXPECT_EQ(ini.ReadString("Generale", "Posizione", "Default"), "Default");
    EXPECT_EQ(ini.ReadString("Impostazioni generali", "Font", ""), "");
    EXPECT_EQ(ini.FileName(), dir.File("ZIPLO.INI"));
}

TEST(IniFile, WritesThenReadsBackAndSeesOutsideChanges) {
    TempDir dir;
    TIniFile ini(dir.File("ZIPLO.INI"));
    ini.WriteString("Impostazioni generali", "Font", "Courier New");
    ini.WriteInteger("Impostazioni generali", "Tag", INT_MIN);
    // The section is spelled in another case but is the same one, so the key is added under the
    // existing header and no second section appears in the file below.
    ini.WriteInteger("impostazioni GENERALI", "Dimensione font", 12);
    // Bytes above 0x7F must go to the file and come back without any conversion.
    ini.WriteString("Impostazioni generali", "Colore font", "\xE8\xE0\x80");
    EXPECT_EQ(ReadWholeFile(ini.FileName()), "[Impostazioni generali]\r\nFont=Courier New\r\n"
                                             "Tag=-2147483648\r\nDimensione font=12\r\n"
                                             "Colore font=\xE8\xE0\x80\r\n");
    EXPECT_EQ(ini.ReadString("IMPOSTAZIONI GENERALI", "font", ""), "Courier New");
    EXPECT_EQ(ini.ReadInteger("Impostazioni generali", "Tag", 0), INT_MIN);
    EXPECT_EQ(ini.ReadString("Impostazioni generali", "Colore font", ""), "\xE8\xE0\x80");

    // Nothing is cached: another writer's change shows at the next read.
    TIniFile(ini.FileName()).WriteInteger("Impostazioni generali", "Tag", 1);
    EXPECT_EQ(ini.ReadInteger("Impostazioni generali", "Tag", 0), 1);
}

TEST(IniFile, FileItDidNotWriteKeepsEveryOtherLine) {
    TempDir dir;
    // Written with bare line feeds, unlike the file the class creates itself, to show that
    // existing line endings are kept and used for added lines too.
    const std::string before = "; scritto a mano\n"
                               "[Generale]\n"
                               "Posizione = 0 1 2 3 4\n"
                               "\n"
                               "[Impostazioni generali]\n"
                               "Sconosciuta=\"valore\"\n"
                               "Font=Arial\n"
                               "\n"
                               "[Altro]\n"
                               "Font=Times\n";
    TIniFile ini(dir.Write("ZIPLO.INI", before));
    // [Altro] has a Font key as well; the one in the named section must change and the other stay.
    ini.WriteString("Impostazioni generali", "Font", "MS Sans Serif");
    // A new key goes after the section's last entry, before the blank line that separates it from
    // the next section.
    ini.WriteInteger("Impostazioni generali", "Tag", 1);
    // What stands before the equals sign is kept, blank included, while everything after it is
    // replaced: "Posizione = 0 1 2 3 4" becomes "Posizione =2".
    ini.WriteString("Generale", "Posizione", "2");
    EXPECT_EQ(ReadWholeFile(ini.FileName()), "; scritto a mano\n"
                                             "[Generale]\n"
                                             "Posizione =2\n"
                                             "\n"
                                             "[Impostazioni generali]\n"
                                             "Sconosciuta=\"valore\"\n"
                                             "Font=MS Sans Serif\n"
                                             "Tag=1\n"
                                             "\n"
                                             "[Altro]\n"
                                             "Font=Times\n");
}

// Stored is the text after "K=" exactly as it stands in the file; value is -99, the default passed
// by the test, when that text is no acceptable integer.
struct IntegerCase {
    const char* name;
    const char* stored;
    std::int32_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(ReadInteger, TakesZeroXAsHexAndFallsBack) {
    TempDir dir;
    TIniFile ini(dir.Write("ZIPLO.INI", "[S]\r\nK="s + GetParam().stored + "\r\n"));
    EXPECT_EQ(ini.ReadInteger("S", "K", -99), GetParam().value);
}

// Both 0x and $ introduce hexadecimal: "0x0A" is 10 and "$1F" is 31. Blanks around and quotes are
// dropped before conversion. A number that does not fit is not wrapped or cut: 2147483648 is one
// above the 32-bit maximum and gives the default, as do a sign combined with 0x and a trailing
// unit.
INSTANTIATE_TEST_SUITE_P(
    Settings, ReadInteger,
    testing::Values(
        IntegerCase{"Decimal", "12", 12}, IntegerCase{"ZeroX", "0x0A", 10},
        IntegerCase{"UpperZeroX", "0X1f", 31}, IntegerCase{"ZeroXAfterBlanks", "  0x10  ", 16},
        IntegerCase{"ZeroXAlone", "0x", -99}, IntegerCase{"ZeroXBadDigit", "0xG", -99},
        IntegerCase{"ZeroXThenSign", "0x-5", -99}, IntegerCase{"SignThenZeroX", "-0x5", -99},
        IntegerCase{"ZeroXTooWide", "0x100000000", -99}, IntegerCase{"Dollar", "$1F", 31},
        IntegerCase{"Unit", "12pt", -99}, IntegerCase{"Quoted", "\"7\"", 7},
        IntegerCase{"Empty", "", -99}, IntegerCase{"TooLarge", "2147483648", -99}),
    CaseName{});

TEST(IniFile, LongValuesAreCutTo1023Characters) {
    TempDir dir;
    TIniFile ini(dir.File("ZIPLO.INI"));
    const std::string huge(10'000'000, 'a');
    ini.WriteString("S", "Huge", huge);
    ini.WriteString("S", "After", "ok");
    EXPECT_EQ(ini.ReadString("S", "Huge", ""), std::string(1023, 'a'));
    EXPECT_EQ(ini.ReadString("S", "After", ""), "ok");
    // The cut happens on reading; the file holds the full value. The other 22 bytes are "[S]" with
    // its line end (5), "Huge=" (5), a line end (2) and "After=ok" with its line end (10).
    EXPECT_EQ(fs::file_size(ini.FileName()), huge.size() + 22);
    // The limit applies to a returned default as well.
    EXPECT_EQ(ini.ReadString("S", "Missing", std::string(2000, 'd')), std::string(1023, 'd'));
}

TEST(IniFile, ValueEndsAtNul) {
    TempDir dir;
    // The s suffix makes a std::string with its full length; a plain literal would be cut at the
    // NUL and the test would lose its point.
    TIniFile ini(dir.Write("ZIPLO.INI", "[S]\r\nK=ab\0cd\r\n"s));
    EXPECT_EQ(ini.ReadString("S", "K", ""), "ab");
}

TEST(IniFile, RandomBytesNeverBreakReadsOrWrites) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    // Prints the seed when a check fails, so that the same bytes can be produced again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int round = 0; round < 50; ++round) {
        // From 0 to 4999 bytes, so an empty file may come up too. The two reads just have to
        // return; what they find in the junk is not fixed.
        std::string junk(rng() % 5000, '\0');
        for (char& c : junk) {
            c = static_cast<char>(rng() % 256);
        }
        TIniFile ini(dir.Write("ZIPLO.INI", junk));
        ini.ReadString("S", "K", "");
        ini.ReadInteger("S", "K", 0);
        ini.WriteString("Generale", "Posizione", "0 1 2 3 4");
        // Whatever the junk contains, a value just written must be found again, for instance when
        // a broken last line precedes the new section.
        ASSERT_EQ(ini.ReadString("Generale", "Posizione", ""), "0 1 2 3 4");
    }
}

TEST(IniFile, ExistingFileKeepsItsPermissionsAndNewFileGetsTheUsualOnes) {
    TempDir dir;
    const std::string path = dir.Write("ZIPLO.INI", "[S]\r\nK=1\r\n");
    ::chmod(path.c_str(), 0640);
    TIniFile(path).WriteString("S", "K", "2");
    EXPECT_EQ(ModeOf(path), 0640u);

    // The mask belongs to the whole process, so it is set to a known value and put back
    // afterwards. A new file asks for 0666, and 0666 without 022 gives 0644.
    const mode_t saved = ::umask(022);
    TIniFile(dir.File("NEW.INI")).WriteString("S", "K", "1");
    ::umask(saved);
    EXPECT_EQ(ModeOf(dir.File("NEW.INI")), 0644u);
}

TEST(IniFile, WritingThroughALinkKeepsTheLink) {
    TempDir dir;
    const std::string target = dir.Write("real.ini", "[S]\r\nK=1\r\n");
    fs::create_symlink(target, dir.File("ZIPLO.INI"));
    TIniFile(dir.File("ZIPLO.INI")).WriteString("S", "K", "2");
    // If the link itself were replaced by a new file, this check would fail and the target would
    // keep the old value.
    EXPECT_TRUE(fs::is_symlink(dir.File("ZIPLO.INI")));
    EXPECT_EQ(ReadWholeFile(target), "[S]\r\nK=2\r\n");
}

TEST(IniFile, PathThatIsNoFileIsRefused) {
    TempDir dir;
    fs::create_directory(dir.File("ZIPLO.INI"));
    const std::string asDir = dir.File("ZIPLO.INI");
    EXPECT_EQ(ErrorOf([&] { TIniFile(asDir).WriteString("S", "K", "V"); }),
              "Unable to write to " + asDir);
    // A read never reports such a path as an error; it gives the default.
    EXPECT_EQ(TIniFile(asDir).ReadString("S", "K", "def"), "def");

    const std::string inMissingDir = dir.File("gone/ZIPLO.INI");
    EXPECT_EQ(ErrorOf([&] { TIniFile(inMissingDir).WriteString("S", "K", "V"); }),
              "Unable to write to " + inMissingDir);

    // A pipe in the file's place must neither block the read nor take the write.
    const std::string pipe = dir.File("PIPE.INI");
    // Opening a pipe for reading normally blocks until a writer appears, so an unguarded read
    // would hang the test here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    EXPECT_EQ(TIniFile(pipe).ReadString("S", "K", "def"), "def");
    EXPECT_EQ(ErrorOf([&] { TIniFile(pipe).WriteString("S", "K", "V"); }),
              "Unable to write to " + pipe);
    EXPECT_TRUE(fs::is_fifo(pipe));
    // The refused writes must leave no temporary file behind.
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"PIPE.INI", "ZIPLO.INI"}));
}

TEST(IniFile, RelativePathIsReportedInFull) {
    TempDir dir;
    // The current directory belongs to the whole process. ErrorOf catches the expected error, so
    // the line that restores it is reached before anything is checked.
    const auto saved = fs::current_path();
    fs::create_directory(dir.File("ZIPLO.INI"));
    fs::current_path(dir.Path());
    const std::string error = ErrorOf([] { TIniFile("ZIPLO.INI").WriteString("S", "K", "V"); });
    fs::current_path(saved);
    EXPECT_EQ(error, "Unable to write to " + (fs::canonical(dir.Path()) / "ZIPLO.INI").string());
}

// Permission cases run as an ordinary user: root would pass every permission check.
class IniFilePermissions : public testing::Test {
protected:
    // Open to everyone, so that the ordinary user may create files here; single tests then take
    // rights away from the directory or the file.
    void SetUp() override {
        ::chmod(m_dir.Path().c_str(), 0777);
        m_path = m_dir.File("ZIPLO.INI");
    }
    // Tries the write as the ordinary user. In the tests below exit code 0 means that it was
    // written and 1 that it was refused, with the error's text in message.
    ChildOutcome WriteAsUser() {
        const std::string path = m_path;
        return RunUnprivileged([path] { TIniFile(path).WriteString("S", "K", "new"); });
    }

    TempDir m_dir;
    std::string m_path;
    // The comment line is there to be lost: a write that rebuilt the file from the new key alone
    // would drop it.
    const std::string m_before = "; mine\r\n[S]\r\nK=old\r\n";
};

TEST_F(IniFilePermissions, WritableFileIsWrittenAndKeepsItsMode) {
    m_dir.Write("ZIPLO.INI", m_before);
    ::chmod(m_path.c_str(), 0666);
    const ChildOutcome outcome = WriteAsUser();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
    EXPECT_EQ(ReadWholeFile(m_path), "; mine\r\n[S]\r\nK=new\r\n");
    EXPECT_EQ(ModeOf(m_path), 0666u);
}

TEST_F(IniFilePermissions, ReadOnlyFileIsRefusedAndUnchanged) {
    m_dir.Write("ZIPLO.INI", m_before);
    ::chmod(m_path.c_str(), 0444);
    const ChildOutcome outcome = WriteAsUser();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.message, "Unable to write to " + m_path);
    EXPECT_EQ(ReadWholeFile(m_path), m_before);
    EXPECT_EQ(ModeOf(m_path), 0444u);
    // No half-made file may remain beside the refused one.
    EXPECT_EQ(Entries(m_dir.Path()), std::vector<std::string>{"ZIPLO.INI"});
}

TEST_F(IniFilePermissions, UnreadableFileIsRefusedRatherThanLosingItsLines) {
    m_dir.Write("ZIPLO.INI", m_before);
    ::chmod(m_path.c_str(), 0222);
    const ChildOutcome outcome = WriteAsUser();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.message, "Unable to write to " + m_path);
    EXPECT_EQ(ReadWholeFile(m_path), m_before);
    const std::string path = m_path;
    // The child reports through an exception, since a failed expectation inside it would not be
    // counted by this process.
    const ChildOutcome read = RunUnprivileged([path] {
        if (TIniFile(path).ReadString("S", "K", "default") != "default") {
            throw ZiploError("read an unreadable file");
        }
    });
    EXPECT_EQ(read.exitCode, 0) << read.message;
}

TEST_F(IniFilePermissions, ReadOnlyDirectoryRefusesNewAndExistingFile) {
    ::chmod(m_dir.Path().c_str(), 0555);
    ChildOutcome outcome = WriteAsUser();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.message, "Unable to write to " + m_path);
    EXPECT_TRUE(Entries(m_dir.Path()).empty());

    ::chmod(m_dir.Path().c_str(), 0777);
    m_dir.Write("ZIPLO.INI", m_before);
    ::chmod(m_path.c_str(), 0666);
    ::chmod(m_dir.Path().c_str(), 0555);
    outcome = WriteAsUser();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.message, "Unable to write to " + m_path);
    EXPECT_EQ(ReadWholeFile(m_path), m_before);
    EXPECT_EQ(Entries(m_dir.Path()), std::vector<std::string>{"ZIPLO.INI"});
}

// Root is not stopped by permission bits, here as for any other program: a read-only file is
// rewritten and stays read-only.
TEST_F(IniFilePermissions, RootWritesReadOnlyFileAndKeepsItReadOnly) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    m_dir.Write("ZIPLO.INI", m_before);
    ::chmod(m_path.c_str(), 0444);
    TIniFile(m_path).WriteString("S", "K", "new");
    EXPECT_EQ(ReadWholeFile(m_path), "; mine\r\n[S]\r\nK=new\r\n");
    EXPECT_EQ(ModeOf(m_path), 0444u);
}

TEST_F(IniFilePermissions, FileOfAnotherUserKeepsItsOwnerWhenRootWrites) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    m_dir.Write("ZIPLO.INI", m_before);
    // Giving a file away needs root, hence the skip above.
    ASSERT_EQ(::chown(m_path.c_str(), UnprivilegedUid(), UnprivilegedGid()), 0);
    TIniFile(m_path).WriteString("S", "K", "new");
    struct stat st {};
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    // A replacement created by root would belong to root, so the owner and group have to be
    // carried over to it.
    EXPECT_EQ(st.st_uid, UnprivilegedUid());
    EXPECT_EQ(st.st_gid, UnprivilegedGid());
}

// A writer killed at any moment leaves the old file or the new one, each whole.
std::string Payload(long i) {
    // Gives each number its own recognisable value: the number, a colon, then 1000 to 200999
    // copies of one letter. For 1000001 that is 8919 times "p". The varying length makes a mixture
    // of an old and a new file show up.
    return std::to_string(i) + ":" +
           std::string(static_cast<std::size_t>(1000 + (i * 7919) % 200000),
                       static_cast<char>('a' + i % 26));
}

// The expected file around a payload. The lines before and after the changed key reveal a file
// that was cut short or lost its other entries.
std::string WholeFile(const std::string& payload) {
    return "; kept\r\n[S]\r\nK=" + payload + "\r\nZ=kept\r\n\r\n[T]\r\nother=1\r\n";
}

TEST(IniFileCrash, KilledWriterLeavesOldOrNewFileWhole) {
    TempDir dir;
    const std::string path = dir.Write("ZIPLO.INI", WholeFile("start"));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::string previous = WholeFile("start");
    int changed = 0;
    for (long round = 1; round <= 40; ++round) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        // Each round counts from its own million, so the number found in the file tells which
        // round wrote it.
        const long first = round * 1'000'000;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(progress[0]);
            // Nothing may escape from the child, or it would go on running the parent's tests. It
            // leaves through _exit, which skips the exit handlers and buffers inherited from the
            // parent.
            try {
                TIniFile ini(path);
                // Has no end condition: the writer is meant to be stopped by the signal.
                for (long i = first;; ++i) {
                    ini.WriteString("S", "K", Payload(i));
                    // One byte per finished write tells the parent how far the writer has come.
                    if (::write(progress[1], "x", 1) != 1) {
                        ::_exit(2);
                    }
                }
            } catch (...) {
                ::_exit(3);
            }
        }
        ::close(progress[1]);
        // Let a few writes complete, then strike somewhere inside the next ones.
        char byte;
        // Waits for none, one or two finished writes. The parent has closed its own writing end
        // above, so if the writer dies the read returns 0 and the check fails instead of blocking
        // forever.
        for (unsigned done = rng() % 3; done > 0; --done) {
            ASSERT_EQ(::read(progress[0], &byte, 1), 1);
        }
        // Volatile keeps the compiler from removing the empty waiting loop. Its random length
        // spreads the kill over different moments of a write.
        volatile unsigned spin = 0;
        for (unsigned n = rng() % 3'000'000; n > 0; --n) {
            spin = spin + 1;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(progress[0]);
        // Exit codes 2 and 3 mean that the child failed by itself, which would make the round
        // worthless.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;

        const std::string now = ReadWholeFile(path);
        // An unchanged file is a valid outcome: the writer was killed before its first write took
        // effect.
        if (now != previous) {
            const std::string value = TIniFile(path).ReadString("S", "K", "");
            // ReadString cuts the value to 1023 characters, but atol needs just the digits before
            // the colon. From that number the complete expected file is rebuilt and compared byte
            // for byte.
            const long i = std::atol(value.c_str());
            // A smaller number would come from an earlier round, although the file has changed
            // since.
            ASSERT_GE(i, first) << "round " << round;
            ASSERT_EQ(now, WholeFile(Payload(i))) << "round " << round;
            ++changed;
        }
        previous = now;
    }
    // Guards the test itself: if no round had ever replaced the file, the checks above would not
    // have run.
    EXPECT_GT(changed, 0);
    // After all the kills the file must still accept a write, with nothing left behind that blocks
    // it.
    TIniFile(path).WriteString("T", "other", "2");
    EXPECT_EQ(TIniFile(path).ReadString("S", "Z", ""), "kept");
}
} // namespace
