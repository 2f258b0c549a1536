/*
 * Checks where the program keeps its settings and looks for its tables. A marker file beside the
 * program decides: without it everything stays in the program's directory, with it the user's own
 * directories from the environment are used. The fixture points the environment and the program
 * path at a temporary tree, so a test selects its situation by writing files or changing variables
 * before it asks for a path. Asking for the settings path also makes the program's directory
 * current, which is what lets a bare table name be opened. The Windows rules differ and have their
 * own cases.
 */
#include "program/Locations.h"
#include "CaseName.h"
#include "ScopedEnv.h"
#include "ScopedProgramPath.h"
#include "TempDir.h"
#include "files/Paths.h"
#include "program/Error.h"
#include "program/ProgramDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace {
// A program directory, a home and two XDG directories (on Windows the application data), all
// temporary; the copy is installed when the marker is written beside the program.
class Locations : public testing::Test {
protected:
    // The ziplo directory under config and the whole appdata directory are deliberately not made,
    // so that tests can see whether a call creates them.
    void SetUp() override {
        for (const char* dir : {"prog", "home", "config", "data/ziplo"}) {
            fs::create_directories(m_root.Path() / dir);
        }
        // Prog() resolves an existing directory, so this has to come after the loop. The program
        // file itself is never written; its path is enough.
        SetProgramPath((Prog() / "ziplo").string());
    }
    // Canonical, because the temporary directory may be reached through a symbolic link, while the
    // paths compared with this one are resolved.
    fs::path Prog() const { return fs::canonical(m_root.Path() / "prog"); }
    std::string Under(const char* dir) const { return (m_root.Path() / dir).string(); }
    void Install() const { m_root.Write("prog/ziplo.installed", ""); }

    // Must be declared first: members are initialised in order, and the environment values below
    // call Under(), which reads this one. It is also destroyed last.
    TempDir m_root;
    ScopedEnv m_home{"HOME", Under("home")};
    ScopedEnv m_config{"XDG_CONFIG_HOME", Under("config")};
    ScopedEnv m_data{"XDG_DATA_HOME", Under("data")};
    ScopedEnv m_appData{"APPDATA", Under("appdata")};
    ScopedProgramPath m_program;
};

TEST_F(Locations, PortableCopyKeepsEverythingBesideTheProgram) {
    // A user's table lies ready in the data directory, so the checks below prove that a portable
    // copy ignores it rather than just finding nothing.
    m_root.Write("data/ziplo/roma.txt", "mine");
    const std::string progDir = Prog().string() + PathSeparator;
    EXPECT_FALSE(IsInstalledCopy());
    EXPECT_EQ(SettingsFilePath(), progDir + "ZIPLO.INI");
    EXPECT_EQ(SettingsFilePath(SettingsAccess::Write), progDir + "ZIPLO.INI");
    EXPECT_EQ(SettingsFilePathIgnoringErrors(), progDir + "ZIPLO.INI");
    EXPECT_EQ(UserTablesDir(), progDir);
    // A bare name is resolved against the current directory, which SettingsFilePath has made the
    // program's own.
    EXPECT_EQ(TablePathFor("roma.txt"), "roma.txt");
    EXPECT_FALSE(UserTablePath("roma.txt"));
    // Write access was asked for above, and still a portable copy must not leave a directory in
    // the user's configuration.
    EXPECT_FALSE(fs::exists(m_root.Path() / "config" / "ziplo"));
}

#ifndef _WIN32
TEST_F(Locations, InstalledCopyKeepsSettingsInTheUsersConfigDirectory) {
    Install();
    EXPECT_TRUE(IsInstalledCopy());
    const std::string expected = Under("config") + "/ziplo/ZIPLO.INI";
    EXPECT_EQ(SettingsFilePath(), expected);
    // Has to be checked before the call with write access below, which does create the directory.
    EXPECT_FALSE(fs::exists(m_root.Path() / "config" / "ziplo")) << "a read creates nothing";
    // The program's directory is still made current, as it is for a portable copy.
    EXPECT_EQ(fs::current_path(), Prog());

    EXPECT_EQ(SettingsFilePathIgnoringErrors(SettingsAccess::Write), expected);
    const fs::path created = m_root.Path() / "config" / "ziplo";
    ASSERT_TRUE(fs::is_directory(created));
    // The new directory is open to its owner alone (0700). The mask drops bits outside the
    // permissions, such as a set-group-ID bit inherited from the parent directory.
    EXPECT_EQ(fs::status(created).permissions() & fs::perms::all, fs::perms::owner_all);
}

#endif

TEST_F(Locations, InstalledCopyStillFailsWhenItsDirectoryCannotBeEntered) {
    Install();
    SetProgramPath((m_root.Path() / "gone" / "ziplo").string());
    EXPECT_THROW(SettingsFilePath(), InOutError);
}

#ifndef _WIN32
// An empty optional leaves the variable unset, which is a different case from setting it to the
// empty string. The expected paths are given without the temporary root.
struct BaseDirCase {
    const char* name;
    std::optional<std::string> config; // relative to the temporary root when not absolute
    std::optional<std::string> data;
    const char* expectedConfig;
    const char* expectedData;
};

void PrintTo(const BaseDirCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because Locations already derives from testing::Test; TestWithParam
// would bring in a second Test base.
class LocationsBaseDirs : public Locations, public testing::WithParamInterface<BaseDirCase> {};

TEST_P(LocationsBaseDirs, FollowTheXdgRules) {
    Install();
    // Puts the temporary root before absolute values, so "/config" becomes the root followed by
    // "/config". Relative, empty and unset values pass through unchanged, since those are the very
    // forms under test.
    const auto value = [this](const std::optional<std::string>& v) -> std::optional<std::string> {
        if (!v || v->empty() || v->front() != '/') {
            return v;
        }
        return m_root.Path().string() + *v;
    };
    ScopedEnv config("XDG_CONFIG_HOME", value(GetParam().config));
    ScopedEnv data("XDG_DATA_HOME", value(GetParam().data));
    const std::string root = m_root.Path().string();
    EXPECT_EQ(UserConfigDir(), root + GetParam().expectedConfig);
    EXPECT_EQ(UserDataDir(), root + GetParam().expectedData);
    EXPECT_EQ(UserTablesDir(), root + GetParam().expectedData);
}

// An unset, empty or relative variable falls back to the directories under HOME. The returned
// paths end in a separator, so a file name can be appended directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationsBaseDirs,
    testing::Values(BaseDirCase{"Set", "/config", "/data", "/config/ziplo/", "/data/ziplo/"},
                    BaseDirCase{"Unset", std::nullopt, std::nullopt, "/home/.config/ziplo/",
                                "/home/.local/share/ziplo/"},
                    BaseDirCase{"Empty", "", "", "/home/.config/ziplo/",
                                "/home/.local/share/ziplo/"},
                    BaseDirCase{"RelativeIgnored", "config", "data", "/home/.config/ziplo/",
                                "/home/.local/share/ziplo/"}),
    CaseName{});

TEST_F(Locations, UsersOwnTableTakesThePlaceOfTheBundledOne) {
    Install();
    m_root.Write("prog/roma.txt", "bundled");
    m_root.Write("data/ziplo/roma.txt", "mine");
    // A directory with a table's name, set up for the last check: it must not hide the bundled
    // table.
    fs::create_directories(m_root.Path() / "data" / "ziplo" / "milano.txt");
    EXPECT_EQ(TablePathFor("roma.txt"), Under("data") + "/ziplo/roma.txt");
    EXPECT_EQ(UserTablePath("roma.txt"), Under("data") + "/ziplo/roma.txt");
    // No table of the user's: the bare name, so a failed open names it as before.
    EXPECT_EQ(TablePathFor("ancona.txt"), "ancona.txt");
    EXPECT_EQ(TablePathFor("milano.txt"), "milano.txt") << "a directory is no table";
}
#else
// Windows keeps a user's settings and own tables together in the roaming application data;
// the XDG variables mean nothing there.
TEST_F(Locations, InstalledCopyKeepsSettingsAndTablesInTheApplicationData) {
    Install();
    m_root.Write("prog/roma.txt", "bundled");
    const std::string mine = Under("appdata") + "\\ziplo\\";
    EXPECT_EQ(UserConfigDir(), mine);
    EXPECT_EQ(UserDataDir(), mine);
    EXPECT_EQ(UserTablesDir(), mine);
    EXPECT_EQ(SettingsFilePath(), mine + "ZIPLO.INI");
    EXPECT_FALSE(fs::exists(PathFromText(mine))) << "a read creates nothing";
    EXPECT_EQ(SettingsFilePath(SettingsAccess::Write), mine + "ZIPLO.INI");
    EXPECT_TRUE(fs::is_directory(PathFromText(mine)));
    // No table of the user's exists yet, so the bare name comes back; the same question after the
    // file is written must give the full path.
    EXPECT_EQ(TablePathFor("roma.txt"), "roma.txt");
    m_root.Write("appdata/ziplo/roma.txt", "mine");
    EXPECT_EQ(TablePathFor("roma.txt"), mine + "roma.txt");
}

TEST_F(Locations, AUsersNameOutsideTheCodePageIsAPlaceLikeAnyOther) {
    Install();
    // Niccolò's application data: not one ANSI code page spells every user's name.
    const std::string appData = Under("appdata") + "\\Niccol\xC3\xB2 \xCE\xA9";
    const ScopedEnv named("APPDATA", appData);
    EXPECT_EQ(UserDataDir(), appData + "\\ziplo\\");
    // The parents are missing too, so the call has to create the whole chain of directories.
    CreateUserDirectory(UserDataDir());
    EXPECT_TRUE(fs::is_directory(m_root.Path() / "appdata" / L"Niccol\u00F2 \u03A9" / "ziplo"));
}

TEST_F(Locations, WithoutApplicationDataTheProfilesRoamingFolderIsUsed) {
    Install();
    const ScopedEnv none("APPDATA", std::nullopt);
    const ScopedEnv profile("USERPROFILE", Under("home"));
    EXPECT_EQ(UserDataDir(), Under("home") + "\\AppData\\Roaming\\ziplo\\");
}
#endif

TEST_F(Locations, CopiesAreToldApartByTheirOwnMarker) {
    Install();
    EXPECT_TRUE(IsInstalledCopy());
    fs::create_directory(m_root.Path() / "other");
    SetProgramPath((m_root.Path() / "other" / "ziplo").string());
    EXPECT_FALSE(IsInstalledCopy());
    // The marker's name given to a directory: the test must be for a regular file, not for mere
    // existence.
    fs::create_directories(m_root.Path() / "third" / "ziplo.installed");
    SetProgramPath((m_root.Path() / "third" / "ziplo").string());
    EXPECT_FALSE(IsInstalledCopy()) << "a directory is no marker";
    // The current directory now holds a marker. With an empty program path, a lookup of the bare
    // marker name would find it and wrongly report an installed copy.
    fs::current_path(Prog());
    SetProgramPath("");
    EXPECT_FALSE(IsInstalledCopy()) << "without a program path";
}
} // namespace
