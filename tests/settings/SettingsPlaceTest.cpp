// Where the settings file of a portable and of an installed copy is written, and how a refused
// write is reported, run as an ordinary user (root would pass every permission check).
#include "ScopedEnv.h"
#include "ScopedProgramPath.h"
#include "TempDir.h"
#include "Unprivileged.h"
#include "program/Locations.h"
#include "program/ProgramDir.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// Builds a read-only program directory beside a config directory open to all users, then saves one
// key from an unprivileged child process. Tests differ in whether the marker file of an installed
// copy exists and whether the config directory can be written.
class SettingsPlace : public testing::Test {
protected:
    void SetUp() override {
        for (const char* dir : {"prog", "config"}) {
            fs::create_directory(m_root.Path() / dir);
        }
        ::chmod(m_root.Path().c_str(), 0755);
        ::chmod(Under("config").c_str(), 0777);
        ::chmod(Under("prog").c_str(), 0555); // the program's directory is read-only
        SetProgramPath(Under("prog") + "/ziplo");
    }
    // Gives write permission back, since entries of a read-only directory cannot be deleted by an
    // ordinary user when the tree is cleaned up.
    void TearDown() override { ::chmod(Under("prog").c_str(), 0755); }
    std::string Under(const char* dir) const { return (m_root.Path() / dir).string(); }
    void Install() {
        ::chmod(Under("prog").c_str(), 0755);
        // The empty marker file makes the copy count as installed. The directory is opened just
        // long enough to create it.
        m_root.Write("prog/ziplo.installed", "");
        ::chmod(Under("prog").c_str(), 0555);
    }
    // The path is chosen inside the child, so making the directory also happens with the user's
    // rights. A failure comes back as exit code and message.
    static ChildOutcome SaveAsUser() {
        return RunUnprivileged(
            [] { TIniFile(SettingsFilePath(SettingsAccess::Write)).WriteString("S", "K", "V"); });
    }

    // Declared first because Under, called by the next initialiser, reads it.
    TempDir m_root;
    ScopedEnv m_config{"XDG_CONFIG_HOME", Under("config")};
    ScopedProgramPath m_program;
};

TEST_F(SettingsPlace, PortableCopyInReadOnlyDirectoryKeepsItsError) {
    const ChildOutcome outcome = SaveAsUser();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.message,
              "Unable to write to " + fs::canonical(Under("prog")).string() + "/ZIPLO.INI");
    // A portable copy must report the error and not turn to the user's directory.
    EXPECT_TRUE(fs::is_empty(Under("config")));
}

TEST_F(SettingsPlace, InstalledCopyWritesTheUsersFileAndMakesItsDirectory) {
    Install();
    const ChildOutcome outcome = SaveAsUser();
    ASSERT_EQ(outcome.exitCode, 0) << outcome.message;
    EXPECT_EQ(ReadWholeFile(Under("config") + "/ziplo/ZIPLO.INI"), "[S]\r\nK=V\r\n");
    // The new directory is open to its owner alone, although its parent allows everyone.
    EXPECT_EQ(fs::status(Under("config") + "/ziplo").permissions() & fs::perms::all,
              fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(Under("prog") + "/ZIPLO.INI"));
}

TEST_F(SettingsPlace, InstalledCopyReportsARefusedWriteWithTheUsersPath) {
    Install();
    ::chmod(Under("config").c_str(), 0555); // its ziplo directory cannot be made
    const ChildOutcome outcome = SaveAsUser();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.message, "Unable to write to " + Under("config") + "/ziplo/ZIPLO.INI");
    EXPECT_TRUE(fs::is_empty(Under("config")));
    ::chmod(Under("config").c_str(), 0777);
}
} // namespace
