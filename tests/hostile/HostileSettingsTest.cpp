// Hostile settings files through the real window: broken, huge, refused, and placements that
// no screen shows.

#include "CaseName.h"
#include "FileIdentity.h"
#include "FormFixture.h"
#include "Unprivileged.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "program/Error.h"
#include "settings/IniFile.h"
#include "settings/Placement.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr std::size_t TenMegabytes = std::size_t{10} << 20;

// The lines a first run writes in the section "Impostazioni generali", and the designed
// placement, as "key=value" texts.
const Strings DefaultValues{
    "Tag=0",         "Font=MS Sans Serif",           "Dimensione font=8",         "Stile font=0",
    "Colore font=0", "Colore sfondo lista=16777215", "Posizione=0 173 64 351 500"};

std::string RandomBytes(unsigned seed, std::size_t size) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(byte(random));
    }
    return bytes;
}

// A stand-in for the window where no Qt may run (a forked child).
class FixedWindow : public PlacementWindow {
public:
    TWindowState WindowState() const override { return TWindowState::wsNormal; }
    void SetWindowState(TWindowState) override {}
    int Top() const override { return 173; }
    int Left() const override { return 64; }
    int Width() const override { return 500; }
    int Height() const override { return 351; }
    void SetTop(int) override {}
    void SetLeft(int) override {}
    void SetWidth(int) override {}
    void SetHeight(int) override {}
};

class HostileSettings : public FormFixture {
protected:
    std::string IniPath() const { return (fs::canonical(m_dir.Path()) / "ZIPLO.INI").string(); }

    static void ExpectDefaults(TCapForm& f) {
        QApplication::processEvents();
        EXPECT_EQ(f.Tag, 0);
        const TFont& font = f.CAPLB->Font();
        EXPECT_EQ(font.Name(), "MS Sans Serif");
        EXPECT_EQ(font.Size(), 8);
        EXPECT_FALSE(font.Bold() || font.Italic() || font.Underline() || font.StrikeOut());
        EXPECT_EQ(font.Color(), clBlack);
        EXPECT_EQ(f.CAPLB->Color(), clWhite);
        EXPECT_EQ(f.Panel1->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(f.frameGeometry(), QRect(64, 173, 500, 351));
    }

    // Every value the program writes, as a line of the file.
    void ExpectWritten(const Strings& values) const {
        const std::string ini = Ini();
        for (const std::string& value : values) {
            EXPECT_NE(ini.find("\n" + value + "\r\n"), std::string::npos) << value;
        }
    }
};

// A settings file of random bytes has none of the program's sections: every read gives its
// default, and the save appends the two sections after the bytes, which stay as they were.
class RandomSettingsFile : public HostileSettings, public testing::WithParamInterface<unsigned> {};

TEST_P(RandomSettingsFile, GivesDefaultsAndKeepsItsBytes) {
    const std::string junk = RandomBytes(GetParam(), 64 * 1024);
    m_dir.Write("ZIPLO.INI", junk);
    TCapForm& f = Start();
    EXPECT_TRUE(m_errors.empty());
    ExpectDefaults(f);
    Close();
    EXPECT_TRUE(m_errors.empty());
    const std::string saved = Ini();
    ASSERT_GT(saved.size(), junk.size());
    EXPECT_EQ(saved.substr(0, junk.size()), junk);
    for (const std::string& value : DefaultValues) {
        EXPECT_NE(saved.find(value, junk.size()), std::string::npos) << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSettingsFile, testing::Values(1u, 2u, 3u, 4u));

// The program's keys among random lines: their values are applied as stored and written back
// unchanged; the keys it adds are the only new lines, and every random byte stays.
TEST_P(RandomSettingsFile, KeysAmongRandomLinesAreReadAsStored) {
    const std::string head = RandomBytes(GetParam(), 16 * 1024);
    const std::string middle = RandomBytes(GetParam() + 100, 16 * 1024);
    const std::string tail = RandomBytes(GetParam() + 200, 16 * 1024);
    const std::string mine = "\r\n[Impostazioni generali]\r\nTag=1\r\nStile font=3\r\n"
                             "Colore sfondo lista=255\r\n";
    const std::string placement = "\r\n[Generale]\r\nPosizione=0 200 100 400 640\r\n";
    const std::string original = head + mine + middle + placement + tail;
    m_dir.Write("ZIPLO.INI", original);

    TCapForm& f = Start();
    EXPECT_TRUE(m_errors.empty());
    QApplication::processEvents();
    EXPECT_EQ(f.Tag, 1);
    EXPECT_TRUE(f.CAPLB->Font().Bold());
    EXPECT_TRUE(f.CAPLB->Font().Italic());
    EXPECT_EQ(f.CAPLB->Color(), 255);
    EXPECT_EQ(f.frameGeometry(), QRect(100, 200, 640, 400));
    Close();
    EXPECT_TRUE(m_errors.empty());

    // The three keys the file lacked went in with the file's first line end; taking them out
    // gives back the original bytes.
    const std::size_t firstEnd = original.find_first_of("\r\n");
    const std::string lineEnd = original.compare(firstEnd, 2, "\r\n") == 0
                                    ? std::string("\r\n")
                                    : original.substr(firstEnd, 1);
    std::string saved = Ini();
    for (const char* added : {"Font=MS Sans Serif", "Dimensione font=8", "Colore font=0"}) {
        const std::size_t at = saved.find(std::string(added) + lineEnd);
        ASSERT_NE(at, std::string::npos) << added;
        saved.erase(at, std::string(added).size() + lineEnd.size());
    }
    EXPECT_TRUE(saved == original);
}

// Values of ten megabytes: each read takes its first 1023 characters; the user's own long key
// survives the save byte for byte.
TEST_F(HostileSettings, TenMegabyteValuesAreCutOnReading) {
    const std::string own = "Mine=" + std::string(TenMegabytes, 'm');
    const std::string ini = "; my settings\r\n[Impostazioni generali]\r\n" + own + "\r\n" +
                            "Font=Arial" + std::string(TenMegabytes, 'x') + "\r\n" +
                            "Colore sfondo lista=" + std::string(TenMegabytes, '0') + "255\r\n" +
                            "Dimensione font=" + std::string(TenMegabytes, '9') + "\r\n";
    m_dir.Write("ZIPLO.INI", ini);
    m_dir.Write("localita.txt", "ROMA\t00184\tRM\t06\r\n");

    TCapForm& f = Start();
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(f.C1->Caption(), "(1 voci)");
    // The font keeps 31 characters of the name.
    EXPECT_EQ(f.CAPLB->Font().Name(), "Arial" + std::string(26, 'x'));
    // 1023 zeros: the 255 behind them is cut off.
    EXPECT_EQ(f.CAPLB->Color(), clBlack);
    // Far too many digits for a number: the default.
    EXPECT_EQ(f.CAPLB->Font().Size(), 8);
    Close();
    EXPECT_TRUE(m_errors.empty());

    const std::string saved = Ini();
    EXPECT_EQ(saved.rfind("; my settings\r\n[Impostazioni generali]\r\n" + own + "\r\n", 0), 0u);
    ExpectWritten({"Font=Arial" + std::string(26, 'x'), "Colore sfondo lista=0",
                   "Dimensione font=8", "Posizione=0 173 64 351 500"});
    EXPECT_LT(saved.size(), own.size() + 1024);
}

// A placement of ten megabytes is read as its first 1023 characters, whose last number is then
// too long: the conversion error names that cut run, and start-up stops there.
TEST_F(HostileSettings, TenMegabytePlacementFailsOnItsCutRun) {
    m_dir.Write("ZIPLO.INI",
                "[Generale]\r\nPosizione=0 100 50 300 " + std::string(TenMegabytes, '6') + "\r\n");
    TCapForm& f = Start();
    EXPECT_EQ(m_errors,
              Strings{"'" + std::string(1023 - 13, '6') + "' is not a valid integer value."});
    QApplication::processEvents();
    EXPECT_EQ(f.frameGeometry(), QRect(64, 173, 500, 351));
    Close();
    EXPECT_EQ(m_errors.size(), 1u);
    ExpectWritten({"Posizione=0 173 64 351 500"});
}

// A directory in the settings file's place: nothing to read, and the save is refused once.
TEST_F(HostileSettings, DirectoryInPlaceOfTheFileGivesDefaultsAndOneError) {
    fs::create_directory(m_dir.Path() / "ZIPLO.INI");
    TCapForm& f = Start();
    EXPECT_TRUE(m_errors.empty());
    ExpectDefaults(f);
    Close();
    EXPECT_EQ(m_errors, Strings{"Unable to write to " + IniPath() + "."});
    EXPECT_TRUE(fs::is_directory(m_dir.Path() / "ZIPLO.INI"));
    EXPECT_TRUE(fs::is_empty(m_dir.Path() / "ZIPLO.INI"));
}

// Read-only settings: the file itself, or the program's directory around a writable file.
// Run by an ordinary user the window reads the values, the save is refused once at the
// placement, and the file keeps every byte; root writes as it writes anywhere.
struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;
    mode_t dirMode;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadOnlySettings : public HostileSettings, public testing::WithParamInterface<ReadOnlyCase> {
protected:
    void SetUp() override {
        HostileSettings::SetUp();
        m_path = m_dir.Write("ZIPLO.INI", m_before);
        ::chmod(m_path.c_str(), GetParam().fileMode);
        ::chmod(m_dir.Path().c_str(), GetParam().dirMode);
    }
    void TearDown() override {
        ::chmod(m_dir.Path().c_str(), 0755);
        HostileSettings::TearDown();
    }
    void ExpectStoredValues(TCapForm& f) {
        QApplication::processEvents();
        EXPECT_EQ(f.CAPLB->Color(), 255);
        EXPECT_EQ(f.CAPLB->Font().Size(), 10);
        EXPECT_EQ(f.frameGeometry(), QRect(100, 200, 640, 400));
    }

    const std::string m_before = "; mine\r\n[Generale]\r\nPosizione=0 200 100 400 640\r\n"
                                 "[Impostazioni generali]\r\nColore sfondo lista=255\r\n"
                                 "Dimensione font=10\r\nOwn=kept\r\n";
    std::string m_path;
};

TEST_P(ReadOnlySettings, OrdinaryUserReadsThemAndTheSaveIsRefusedOnce) {
    {
        const AsUnprivilegedFileUser user;
        ASSERT_TRUE(user.Refused());
        TCapForm& f = Start();
        EXPECT_TRUE(m_errors.empty());
        ExpectStoredValues(f);
        f.Tag = 1;
        Close();
    }
    EXPECT_EQ(m_errors, Strings{"Unable to write to " + IniPath() + "."});
    EXPECT_EQ(ReadWholeFile(m_path), m_before);
    EXPECT_EQ(ModeOf(m_path), GetParam().fileMode);
    EXPECT_EQ(Entries(m_dir.Path()), Strings{"ZIPLO.INI"});
}

TEST_P(ReadOnlySettings, RootWritesThemAndKeepsTheModes) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    TCapForm& f = Start();
    ExpectStoredValues(f);
    f.Tag = 1;
    Close();
    EXPECT_TRUE(m_errors.empty());
    ExpectWritten(
        {"Tag=1", "Colore sfondo lista=255", "Dimensione font=10", "Posizione=0 200 100 400 640"});
    const std::string saved = Ini();
    EXPECT_EQ(saved.rfind("; mine\r\n[Generale]\r\n", 0), 0u);
    EXPECT_NE(saved.find("\r\nOwn=kept\r\n"), std::string::npos);
    EXPECT_EQ(ModeOf(m_path), GetParam().fileMode);
    EXPECT_EQ(ModeOf(m_dir.Path().string()), GetParam().dirMode);
    EXPECT_EQ(Entries(m_dir.Path()), Strings{"ZIPLO.INI"});
}

// The shutdown's first write where the file work happens, in a child that runs as "nobody":
// reading works, the placement write is refused with the full path, the file stays whole.
TEST_P(ReadOnlySettings, ChildAsOrdinaryUserIsRefusedAtThePlacement) {
    const std::string path = IniPath();
    const ChildOutcome outcome = RunUnprivileged([path] {
        if (TIniFile(path).ReadString("Impostazioni generali", "Own", "") != "kept") {
            throw std::runtime_error("cannot read the settings");
        }
        FixedWindow window;
        SaveFormPlacement(window, "Generale", "Posizione");
    });
    EXPECT_EQ(outcome.exitCode, 1) << outcome.message;
    EXPECT_EQ(outcome.message, "Unable to write to " + path);
    EXPECT_EQ(ReadWholeFile(m_path), m_before);
    EXPECT_EQ(Entries(m_dir.Path()), Strings{"ZIPLO.INI"});
}

INSTANTIATE_TEST_SUITE_P(Places, ReadOnlySettings,
                         testing::Values(ReadOnlyCase{"ReadOnlyFile", 0444, 0755},
                                         ReadOnlyCase{"ReadOnlyProgramDirectory", 0666, 0555}),
                         CaseName{});

// Without a settings file in a read-only program directory: defaults, and one refusal.
TEST_F(HostileSettings, ReadOnlyProgramDirectoryWithoutFile) {
    ::chmod(m_dir.Path().c_str(), 0555);
    {
        const AsUnprivilegedFileUser user;
        ASSERT_TRUE(user.Refused());
        TCapForm& f = Start();
        EXPECT_TRUE(m_errors.empty());
        ExpectDefaults(f);
        Close();
    }
    ::chmod(m_dir.Path().c_str(), 0755);
    EXPECT_EQ(m_errors, Strings{"Unable to write to " + IniPath() + "."});
    EXPECT_TRUE(Entries(m_dir.Path()).empty());
}

// Positions that no screen shows are applied as stored, not corrected: the window has them
// before it is first shown. Once shown it keeps its size, and the save stores where it is then.
// (The offscreen test platform itself nudges a frame that would start left of or above its
// 2-pixel margin; on a desktop the window stays where the record puts it.)
struct OffScreenCase {
    const char* name;
    const char* record;
    QPoint topLeft;
};
void PrintTo(const OffScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class OffScreenPlacement : public HostileSettings,
                           public testing::WithParamInterface<OffScreenCase> {};

TEST_P(OffScreenPlacement, IsAppliedAsStored) {
    m_dir.Write("ZIPLO.INI", std::string("[Generale]\r\nPosizione=") + GetParam().record + "\r\n");
    m_form = std::make_unique<TCapForm>();
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(m_form->frameGeometry().topLeft(), GetParam().topLeft);
    m_form->show();
    QApplication::processEvents();
    // Sizes from frameSize(): near the ends of the int range the frame rectangle's far edges
    // overflow.
    const QPoint shown = m_form->frameGeometry().topLeft();
    EXPECT_EQ(m_form->frameSize(), QSize(500, 351));
    Close();
    EXPECT_TRUE(m_errors.empty());
    ExpectWritten({"Posizione=0 " + std::to_string(shown.y()) + " " + std::to_string(shown.x()) +
                   " 351 500"});
}

INSTANTIATE_TEST_SUITE_P(
    Records, OffScreenPlacement,
    testing::Values(OffScreenCase{"AboveLeft", "0 -30000 -30000 351 500", {-30000, -30000}},
                    OffScreenCase{"BelowRight", "0 30000 30000 351 500", {30000, 30000}},
                    OffScreenCase{"FarLeft", "0 173 -1000000 351 500", {-1000000, 173}},
                    OffScreenCase{"Extremes",
                                  "0 2147483000 -2147483648 351 500",
                                  {-2147483647 - 1, 2147483000}}),
    CaseName{});

// Shown beyond the right and bottom edges of the desktop, the window stays there.
TEST_F(HostileSettings, WindowShownBeyondTheDesktopStaysThere) {
    m_dir.Write("ZIPLO.INI", "[Generale]\r\nPosizione=0 30000 40000 351 500\r\n");
    TCapForm& f = Start();
    QApplication::processEvents();
    EXPECT_EQ(f.frameGeometry(), QRect(40000, 30000, 500, 351));
    Close();
    ExpectWritten({"Posizione=0 30000 40000 351 500"});
}

// Absurd sizes: the window never grows beyond the desktop (plus a frame's allowance), never
// shrinks below its minimum tracking size, and what it then has is what the save stores.
struct AbsurdCase {
    const char* name;
    const char* record;
};
void PrintTo(const AbsurdCase& c, std::ostream* os) {
    *os << c.name;
}

class AbsurdPlacement : public HostileSettings, public testing::WithParamInterface<AbsurdCase> {};

TEST_P(AbsurdPlacement, StaysWithinTheDesktopAndSavesWhatItHas) {
    m_dir.Write("ZIPLO.INI", std::string("[Generale]\r\nPosizione=") + GetParam().record + "\r\n");
    TCapForm& f = Start();
    QApplication::processEvents();
    EXPECT_TRUE(m_errors.empty());
    const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
    const QSize frame = f.frameSize();
    EXPECT_LE(frame.width(), desk.width() + 64);
    EXPECT_LE(frame.height(), desk.height() + 64);
    EXPECT_GE(frame.width(), TCapForm::MinTrackWidth);
    EXPECT_GE(frame.height(), TCapForm::MinTrackHeight);
    PlacementWindow& window = f.Placement();
    const TFormPlacement kept{window.Top(), window.Left(), window.Height(), window.Width(),
                              WindowStateToCode(window.WindowState())};
    Close();
    EXPECT_TRUE(m_errors.empty());
    ExpectWritten({"Posizione=" + EncodePlacement(kept)});

    // And the next start takes that record back without complaint.
    m_errors.clear();
    Start();
    EXPECT_TRUE(m_errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Records, AbsurdPlacement,
    testing::Values(AbsurdCase{"HugeSize", "0 173 64 2147483647 2147483647"},
                    AbsurdCase{"NegativeSize", "0 173 64 -2147483648 -2147483648"},
                    AbsurdCase{"ZeroSize", "0 173 64 0 0"},
                    AbsurdCase{"HugeSizeMinimized", "1 173 64 2147483647 2147483647"},
                    AbsurdCase{"ExtremePositions", "0 -2147483648 2147483647 351 500"}),
    CaseName{});
} // namespace
