// The main window of an installed copy (the install's marker beside the program): each user's
// settings and own tables in the XDG directories, or in %APPDATA% on Windows. A portable copy
// ignores those directories.
#include "FormFixture.h"
#include "ScopedEnv.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "program/Locations.h"

#include <QComboBox>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Strings = std::vector<std::string>;

// The user's folders for settings and for tables, below the test's own home, and the variables
// that name them.
#ifdef _WIN32
const char* const ConfigHome = "appdata";
// Settings and tables share one folder on Windows, so both pairs of constants are equal there.
const char* const DataHome = "appdata";
const char* const ConfigVariable = "APPDATA";
const char* const DataVariable = "APPDATA";
#else
const char* const ConfigHome = "config";
const char* const DataHome = "data";
const char* const ConfigVariable = "XDG_CONFIG_HOME";
const char* const DataVariable = "XDG_DATA_HOME";
#endif

// The tables differ in length so that a row count tells which file was read: two rows here, three
// in Streets and one in the user's own tables.
const char* const Localities = "RAVENNA\t48100\tRA\t0544\r\n"
                               "ROMA\t00184\tRM\t06\r\n";
const char* const Streets = "ANGELO (VIA DELL')\t00186\tRM\t\r\n"
                            "CAVOUR (VIA)\t00184\tRM\tdispari 1-99\r\n"
                            "FIORI (PIAZZA DEI)\t00186\tRM\t\r\n";

class InstalledCopy : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        // Where settings have a folder of their own, it is not created here, so the program has to
        // make it when it saves.
        fs::create_directories(m_user.Path() / DataHome / "ziplo");
        // Must be there before Start(). The file is empty, so its presence alone marks the copy as
        // installed.
        m_dir.Write(std::string(InstalledMarkerName), "");
    }
    fs::path ConfigFile() const { return m_user.Path() / ConfigHome / "ziplo" / "ZIPLO.INI"; }
    std::string UserTable(const char* name) const {
        return (m_user.Path() / DataHome / "ziplo" / name).string();
    }
    // Writes one of the user's own tables.
    void WriteUserTable(const char* name, const char* rows) const {
        m_user.Write(std::string(DataHome) + "/ziplo/" + name, rows);
    }
    Strings ProgramDirEntries() const { return Entries(m_dir.Path()); }

    TempDir m_user;
    // Members are initialised in the order they are declared, so m_user has to stay above these
    // two, whose values are built from its path.
    ScopedEnv m_config{ConfigVariable, (m_user.Path() / ConfigHome).string()};
    ScopedEnv m_data{DataVariable, (m_user.Path() / DataHome).string()};
};

TEST_F(InstalledCopy, KeepsSettingsInTheUsersConfigDirectoryOnly) {
    Start();
    Close();
    ASSERT_TRUE(fs::is_regular_file(ConfigFile()));
    EXPECT_NE(ReadWholeFile(ConfigFile().string()).find("Posizione=0 173 64 351 500\r\n"),
              std::string::npos);
    // The marker is all that is left beside the program, so neither settings nor a temporary file
    // went there.
    EXPECT_EQ(ProgramDirEntries(), Strings{"ziplo.installed"});
    EXPECT_TRUE(m_errors.empty());

    // Read back from there at the next start.
    {
        std::string ini = ReadWholeFile(ConfigFile().string());
        const std::string white = "Colore sfondo lista=16777215";
        // If the default line were missing, find() would give npos and replace() would throw, so
        // the test cannot go on with an unchanged file.
        ini.replace(ini.find(white), white.size(), "Colore sfondo lista=255");
        fs::remove(ConfigFile());
        m_user.Write(std::string(ConfigHome) + "/ziplo/ZIPLO.INI", ini);
    }
    TCapForm& f = Start();
    // 255 is not the default colour, so it can only have come from the edited file.
    EXPECT_EQ(f.CAPLB->Color(), 255);
}

TEST_F(InstalledCopy, RefusedSettingsWriteNamesTheUsersFile) {
    // A directory under the file's name makes the write fail whatever rights the user running the
    // test has.
    fs::create_directories(ConfigFile());
    Start();
    Close();
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], "Unable to write to " + ConfigFile().string() + ".");
    EXPECT_EQ(ProgramDirEntries(), Strings{"ziplo.installed"});
}

TEST_F(InstalledCopy, UsersOwnTablesTakeThePlaceOfTheBundledOnes) {
    m_dir.Write("localita.txt", Localities);
    WriteUserTable("localita.txt", "MIO PAESE\t00000\tXX\t\r\n");
    m_dir.Write("roma.txt", Streets);
    WriteUserTable("roma.txt", "CORSO (VIA DEL)\t00186\tRM\t\r\n");
    m_dir.Write("milano.txt", Streets);
    TCapForm& f = Start();
    // One row, not the two of the bundled table.
    EXPECT_EQ(f.CAPLB->Count(), 1);
    EXPECT_EQ(f.CB1->currentIndex(), 0);

    Choose(21); // Roma: the user's table
    EXPECT_EQ(f.C1->Caption(), "(1 voci)");
    Choose(13); // Milano: only the bundled one
    EXPECT_EQ(f.C1->Caption(), "(3 voci)");
    Choose(1); // Ancona: no table anywhere, the error names the bare file as before
    EXPECT_EQ(m_errors, Strings{"Cannot open file ancona.txt."});
    Choose(0);
    EXPECT_EQ(f.C1->Caption(), "(1 voci)");
}

TEST_F(InstalledCopy, WithoutAnyLocalityTableStartsEmpty) {
    TCapForm& f = Start();
    EXPECT_EQ(f.CAPLB->Count(), 0);
    // No entry is chosen when there is no table to show.
    EXPECT_EQ(f.CB1->currentIndex(), -1);
    EXPECT_TRUE(m_errors.empty());
}

// Sets everything up as for an installed copy and then takes the marker away. The variables still
// name folders with tables in them, so a portable copy that looked there would show the wrong row
// counts.
class PortableCopy : public InstalledCopy {
protected:
    void SetUp() override {
        InstalledCopy::SetUp();
        fs::remove(m_dir.Path() / InstalledMarkerName);
    }
};

TEST_F(PortableCopy, IgnoresTheUsersDirectories) {
    m_dir.Write("localita.txt", Localities);
    WriteUserTable("localita.txt", "MIO PAESE\t00000\tXX\t\r\n");
    m_dir.Write("roma.txt", Streets);
    WriteUserTable("roma.txt", "CORSO (VIA DEL)\t00186\tRM\t\r\n");
    TCapForm& f = Start();
    // Two rows are the bundled table; the user's has one.
    EXPECT_EQ(f.CAPLB->Count(), 2);
    Choose(21);
    EXPECT_EQ(f.CAPLB->Count(), 3);
    Close();
    // The settings are back beside the program, and nothing else was added there.
    EXPECT_EQ(ProgramDirEntries(), (Strings{"ZIPLO.INI", "localita.txt", "roma.txt"}));
    EXPECT_FALSE(fs::exists(ConfigFile()));
    EXPECT_TRUE(m_errors.empty());
}
} // namespace
