/*
 * Follows a window's placement from the window to ZIPLO.INI and back. Tables check the pure
 * conversions first: state codes, the encoded text, and decoding with its error messages. The
 * fixture tests then run LoadFormPlacement and SaveFormPlacement against a fake window and a real
 * file in a temporary program directory, where the recorded calls show what was changed and in
 * which order. The text lists height before width, while the window is given its width before its
 * height.
 */
#include "settings/Placement.h"
#include "CaseName.h"
#include "ScopedProgramPath.h"
#include "TempDir.h"
#include "program/Error.h"
#include "program/ProgramDir.h"
#include "settings/FontStyle.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {
namespace fs = std::filesystem;

// A window that records every change made to it.
class FakeWindow : public PlacementWindow {
public:
    // The four bounds start out different from one another, so a swapped or untouched field can be
    // told apart.
    TWindowState state = TWindowState::wsNormal;
    int top = 1, left = 2, width = 3, height = 4;
    std::vector<std::string> changes;

    TWindowState WindowState() const override { return state; }
    // Logged as the number code, so a maximised window appears as "state 2".
    void SetWindowState(TWindowState value) override {
        state = value;
        changes.push_back("state " + std::to_string(WindowStateToCode(value)));
    }
    int Top() const override { return top; }
    int Left() const override { return left; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    void SetTop(int value) override { Record("top", top, value); }
    void SetLeft(int value) override { Record("left", left, value); }
    void SetWidth(int value) override { Record("width", width, value); }
    void SetHeight(int value) override { Record("height", height, value); }

private:
    // The field is a reference to the public member, so the getters return the new value as well.
    // An entry is added even when the value stays the same, which lets tests count calls and not
    // just differences.
    void Record(const char* what, int& field, int value) {
        field = value;
        // The brackets build a std::string first; without them two character pointers would be
        // added, which does not compile.
        changes.push_back(what + (" " + std::to_string(value)));
    }
};

using Changes = std::vector<std::string>;

struct CodeCase {
    const char* name;
    int code;
    TWindowState state;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.name;
}

class StateCode : public testing::TestWithParam<CodeCase> {};

TEST_P(StateCode, ReadsEveryOtherCodeAsNormal) {
    EXPECT_EQ(CodeToWindowState(GetParam().code), GetParam().state);
}

// Codes other than 1 and 2 give a normal window, so a number from a damaged or foreign file still
// leads to a usable state.
INSTANTIATE_TEST_SUITE_P(Settings, StateCode,
                         testing::Values(CodeCase{"Zero", 0, TWindowState::wsNormal},
                                         CodeCase{"One", 1, TWindowState::wsMinimized},
                                         CodeCase{"Two", 2, TWindowState::wsMaximized},
                                         CodeCase{"Three", 3, TWindowState::wsNormal},
                                         CodeCase{"Seven", 7, TWindowState::wsNormal},
                                         CodeCase{"Negative", -1, TWindowState::wsNormal}),
                         CaseName{});

// The opposite direction, which has to agree with the table above or a saved state would load as
// another one.
TEST(WindowStateToCode, GivesZeroOneTwo) {
    EXPECT_EQ(WindowStateToCode(TWindowState::wsNormal), 0);
    EXPECT_EQ(WindowStateToCode(TWindowState::wsMinimized), 1);
    EXPECT_EQ(WindowStateToCode(TWindowState::wsMaximized), 2);
}

struct EncodeCase {
    const char* name;
    TFormPlacement placement; // Top, Left, Height, Width, State
    const char* text;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Encode : public testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, GivesTheStoredText) {
    EXPECT_EQ(EncodePlacement(GetParam().placement), GetParam().text);
}

// The state is the last field of the struct but comes first in the text: {173, 64, 351, 500, 0}
// becomes "0 173 64 351 500". A maximised window is stored as "2" alone, dropping its bounds.
// Negative and extreme numbers are written unchanged.
INSTANTIATE_TEST_SUITE_P(
    Settings, Encode,
    testing::Values(EncodeCase{"Normal", {173, 64, 351, 500, 0}, "0 173 64 351 500"},
                    EncodeCase{"Minimised", {100, 50, 300, 600, 1}, "1 100 50 300 600"},
                    EncodeCase{"MaximisedIsStateAlone", {10, 20, 30, 40, 2}, "2"},
                    EncodeCase{"Negative", {-20, -5, 300, 600, 0}, "0 -20 -5 300 600"},
                    EncodeCase{
                        "Limits", {INT_MIN, INT_MAX, 0, -1, 0}, "0 -2147483648 2147483647 0 -1"}),
    CaseName{});

// The type held by the variant chooses the check: a placement must be decoded, a string must be
// the message of the error thrown.
struct DecodeCase {
    const char* name;
    const char* text;
    std::variant<TFormPlacement, const char*> result; // the placement or the error text
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesPlacementOrConversionError) {
    const DecodeCase& c = GetParam();
    // Rows with a placement end here; what follows handles the rows that expect an error.
    if (const auto* expected = std::get_if<TFormPlacement>(&c.result)) {
        EXPECT_EQ(DecodePlacement(c.text), *expected);
        return;
    }
    try {
        DecodePlacement(c.text);
        // Reached if decoding succeeds where it should not; without it such a row would pass
        // unnoticed.
        FAIL() << "decoded";
    } catch (const ZiploError& e) {
        EXPECT_STREQ(e.what(), std::get<const char*>(c.result));
    }
}

// The message for a number with no characters, which is how a missing field shows up when the text
// has too few blanks.
const char* const EmptyRun = "'' is not a valid integer value";

// The state is the first character alone, so "12 100 50 300 600" gives state 1 and top 100, and
// "2x" is already a complete maximised placement. Later numbers are cut at single blanks, and the
// last takes the whole remainder. That is why "300  600" works, its extra blank being a leading
// space of the last number, while "0  100" has an empty top and "600 7" fails as one number. Code
// 7 is kept here; CodeToWindowState is what turns it into normal.
INSTANTIATE_TEST_SUITE_P(
    Settings, Decode,
    testing::Values(
        DecodeCase{"Normal", "0 173 64 351 500", TFormPlacement{173, 64, 351, 500, 0}},
        DecodeCase{"Maximised", "2", TFormPlacement{0, 0, 0, 0, 2}},
        DecodeCase{"MaximisedIgnoresTheRest", "2 10 20 30 40", TFormPlacement{0, 0, 0, 0, 2}},
        DecodeCase{"MaximisedIgnoresJunk", "2x", TFormPlacement{0, 0, 0, 0, 2}},
        DecodeCase{"Minimised", "1 100 50 300 600", TFormPlacement{100, 50, 300, 600, 1}},
        DecodeCase{"UnknownCodeKept", "7 100 50 300 600", TFormPlacement{100, 50, 300, 600, 7}},
        DecodeCase{"StateFromFirstCharacterOnly", "12 100 50 300 600",
                   TFormPlacement{100, 50, 300, 600, 1}},
        DecodeCase{"Negative", "0 -20 -5 300 600", TFormPlacement{-20, -5, 300, 600, 0}},
        DecodeCase{"BlanksBeforeLastNumberSkipped", "0 100 50 300  600",
                   TFormPlacement{100, 50, 300, 600, 0}},
        DecodeCase{"NumberSyntaxInRuns", "0 $10 +3 -0 $FFFFFFFF", TFormPlacement{16, 3, 0, -1, 0}},
        DecodeCase{"ThreeBlanks", "0 100 50 300", EmptyRun},
        DecodeCase{"SixNumbers", "0 100 50 300 600 7", "'600 7' is not a valid integer value"},
        DecodeCase{"Empty", "", EmptyRun}, DecodeCase{"LoneZero", "0", EmptyRun},
        DecodeCase{"LoneOne", "1", EmptyRun}, DecodeCase{"LoneNine", "9", EmptyRun},
        DecodeCase{"FirstNotADigit", "x 1 2 3 4", "'x' is not a valid integer value"},
        DecodeCase{"FirstIsBlank", " 0 1 2 3 4", "' ' is not a valid integer value"},
        DecodeCase{"DefaultInOtherCase", "default", "'d' is not a valid integer value"},
        DecodeCase{"DoubleBlankEarly", "0  100 50 300 600", EmptyRun},
        DecodeCase{"LastCharacterNeverABlank", "0 1 2 3 ", EmptyRun},
        DecodeCase{"TrailingBlankBelongsToWidth", "0 1 2 3 4 ",
                   "'4 ' is not a valid integer value"},
        DecodeCase{"LetterInTop", "0 1a 2 3 4", "'1a' is not a valid integer value"},
        DecodeCase{"LetterInWidth", "0 1 2 3 60a", "'60a' is not a valid integer value"},
        DecodeCase{"TabIsNoBlank", "0\t1 2 3 4", EmptyRun}),
    CaseName{});

// The placement functions work on ZIPLO.INI in the program's directory; each test gets its own.
class PlacementFile : public testing::Test {
protected:
    std::string IniPath() const { return m_dir.File("ZIPLO.INI"); }
    // Writes the value directly instead of through SaveFormPlacement, so tests can plant text that
    // saving would not produce.
    void Store(const std::string& text) const {
        m_dir.Write("ZIPLO.INI", "[Generale]\r\nPosizione=" + text + "\r\n");
    }
    // Clears the log first, so the result holds the changes of this call alone. The window's own
    // fields are not reset and keep what earlier loads gave them.
    Changes Load(PlacementPart part = PlacementPart::PositionAndSize) {
        m_window.changes.clear();
        LoadFormPlacement(m_window, "Generale", "Posizione", part);
        return m_window.changes;
    }

    // Must stay ahead of m_program, whose initialiser asks it for a path; members are built in the
    // order of their declaration.
    TempDir m_dir;
    ScopedProgramPath m_program{m_dir.File("ziplo")};
    FakeWindow m_window;
};

TEST_F(PlacementFile, NothingStoredLeavesWindowAlone) {
    EXPECT_EQ(Load(), Changes{});
    // Loading must not create the file as a side effect.
    EXPECT_FALSE(fs::exists(IniPath()));
    // "Default" with a capital D also means that nothing is stored. In lower case it is ordinary
    // text and fails to decode, as a later test shows.
    Store("Default");
    EXPECT_EQ(Load(), Changes{});
}

TEST_F(PlacementFile, AppliesStateThenTopLeftWidthHeight) {
    Store("0 173 64 351 500");
    // The last two numbers change places on the way: 351 is stored first but is the height, and it
    // is set after the width of 500.
    EXPECT_EQ(Load(), (Changes{"state 0", "top 173", "left 64", "width 500", "height 351"}));
    // With Position the stored size is still decoded but not applied.
    EXPECT_EQ(Load(PlacementPart::Position), (Changes{"state 0", "top 173", "left 64"}));
    Store("1 100 50 300 600");
    EXPECT_EQ(Load(), (Changes{"state 1", "top 100", "left 50", "width 600", "height 300"}));
}

TEST_F(PlacementFile, MaximisedKeepsBounds) {
    Store("2 10 20 30 40");
    // The numbers after the 2 are ignored, so the window keeps its starting bounds of 1, 2, 3 and
    // 4.
    EXPECT_EQ(Load(), Changes{"state 2"});
    EXPECT_EQ(m_window.top, 1);
    EXPECT_EQ(m_window.height, 4);
}

TEST_F(PlacementFile, UndecodableValueChangesNothing) {
    for (const char* text : {"", "0", "0 100 50 300", "0 100 50 300 600 7", "default"}) {
        Store(text);
        EXPECT_THROW(Load(), ZiploError) << text;
        // The whole text has to be decoded before the first setter is called. Otherwise "0 100 50
        // 300" could move the window and then throw, leaving it half changed.
        EXPECT_EQ(m_window.changes, Changes{}) << text;
    }
}

TEST_F(PlacementFile, SavedPlacementLoadsBack) {
    // A second window is saved, so the values checked in m_window can only have arrived through
    // the file.
    FakeWindow saved;
    saved.state = TWindowState::wsMinimized;
    saved.top = -20;
    saved.left = 64;
    saved.width = 500;
    saved.height = 351;
    SaveFormPlacement(saved, "Generale", "Posizione");
    // Height 351 comes before width 500 in the file, whatever the order in which the fields were
    // filled.
    EXPECT_EQ(TIniFile(IniPath()).ReadString("Generale", "Posizione", ""), "1 -20 64 351 500");
    Load();
    EXPECT_EQ(m_window.state, TWindowState::wsMinimized);
    EXPECT_EQ(m_window.top, -20);
    EXPECT_EQ(m_window.left, 64);
    EXPECT_EQ(m_window.width, 500);
    EXPECT_EQ(m_window.height, 351);

    // The bounds are still set in the window, yet the new value is "2" alone and replaces the
    // longer one.
    saved.state = TWindowState::wsMaximized;
    SaveFormPlacement(saved, "Generale", "Posizione");
    EXPECT_EQ(TIniFile(IniPath()).ReadString("Generale", "Posizione", ""), "2");
}

TEST_F(PlacementFile, UnreachableProgramDirectoryFallsBackToCurrentDirectory) {
    TempDir current;
    fs::current_path(current.Path());
    // The directory "gone" is never created, so the program path leads nowhere and the file must
    // land in the current directory, which was changed just above.
    SetProgramPath(m_dir.File("gone/ziplo"));
    SaveFormPlacement(m_window, "Generale", "Posizione");
    EXPECT_TRUE(fs::exists(current.File("ZIPLO.INI")));
    EXPECT_FALSE(fs::exists(IniPath()));
}

// A first run's shutdown in an empty directory: the placement first, then the other settings in
// the order the main window saves them.
TEST_F(PlacementFile, FirstSaveWritesTheNineLines) {
    FakeWindow window;
    window.top = 173;
    window.left = 64;
    window.width = 500;
    window.height = 351;
    SaveFormPlacement(window, "Generale", "Posizione");

    // The file name is appended directly, so GetProgramDir has to return its path with the
    // separator at the end.
    TIniFile ini(GetProgramDir() + "ZIPLO.INI");
    const char* const section = "Impostazioni generali";
    ini.WriteInteger(section, "Tag", 0);
    ini.WriteString(section, "Font", "MS Sans Serif");
    ini.WriteInteger(section, "Dimensione font", 8);
    // An empty style set gives 0, the value expected in the "Stile font" line.
    ini.WriteInteger(section, "Stile font", FontStyleToBits(FontStyleSet{}));
    ini.WriteString(section, "Colore font", "0");
    ini.WriteString(section, "Colore sfondo lista", "16777215");

    // Compares the whole file, so the order of the keys, the CR LF line ends and the absence of a
    // blank line between the sections are all fixed. The second section follows the first because
    // a new one is added at the end.
    EXPECT_EQ(ReadWholeFile(IniPath()), "[Generale]\r\n"
                                        "Posizione=0 173 64 351 500\r\n"
                                        "[Impostazioni generali]\r\n"
                                        "Tag=0\r\n"
                                        "Font=MS Sans Serif\r\n"
                                        "Dimensione font=8\r\n"
                                        "Stile font=0\r\n"
                                        "Colore font=0\r\n"
                                        "Colore sfondo lista=16777215\r\n");
}
} // namespace
