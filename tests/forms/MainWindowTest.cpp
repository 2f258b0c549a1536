/*
 * Drives the main form end to end: a test writes table and settings files into m_dir, starts the
 * form, works its widgets and compares what they show. Errors, clipboard texts, beeps and waits
 * are collected by the fixture in m_errors, m_clipboard, m_beeps and m_waits, and they accumulate
 * over the test, so a later check counts the earlier actions too. Files that start-up is to read
 * must exist before Start(), while a city table is read when Choose() switches to it. Saved
 * settings are looked at with Ini() after Close(). The last group runs the same form over the
 * locality table produced by the build, and is skipped when that table does not exist.
 */
#include "CaseName.h"
#include "FormFixture.h"
#include "files/Paths.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/Header.h"
#include "platform/ListBox.h"
#include "platform/RzLabel.h"
#include "program/ProgramDir.h"
#include "tables/Catalogue.h"
#include "tables/RowFields.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

// Captions are single-byte text, so the accented a is the one byte E0. This set, seen when no
// table was loaded, differs from LocalityHeader only in its fourth caption.
const Strings LayoutHeader{"Localit\xE0", "CAP", "Prov.", "Note"};
const Strings LocalityHeader{"Localit\xE0", "CAP", "Prov.", "Prefisso tel."};
const Strings StreetHeader{"Via/Piazza", "CAP", "Prov.", "Note"};

// Four tab-separated fields to a row, each row ended by CR LF; an empty last field still has its
// tab before it, as for ROMANO. The tests refer to these rows by position, 0 to 3, and ROMA must
// stay ahead of ROMANO for the search steps to hold.
const char* const Localities = "RAVENNA\t48100\tRA\t0544\r\n"
                               "ROMA\t00184\tRM\t06\r\n"
                               "ROMANO\t24058\tBG\t\r\n"
                               "ROVIGO\t45100\tRO\t0425\r\n";
// The street type stands in brackets after the name. The first row ends its bracket with an
// apostrophe, the case where the composed address has no space before the name.
const char* const Streets = "ANGELO (VIA DELL')\t00186\tRM\t\r\n"
                            "CAVOUR (VIA)\t00184\tRM\tdispari 1-99\r\n"
                            "FIORI (PIAZZA DEI)\t00186\tRM\t\r\n";

// Adds nothing to the fixture; it gives the tests their suite name and serves as the base of
// GeneratedTable.
class MainWindow : public FormFixture {};

// A missing locality table is no error at start-up: the chooser simply stays without a selection.
// Choosing that list by hand does report it, as MissingLocalityTableFailsWithBareNameWhenChosen
// checks.
TEST_F(MainWindow, StartsEmptyWithoutLocalityTable) {
    TCapForm& f = Start();
    EXPECT_EQ(f.CB1->currentIndex(), -1);
    EXPECT_EQ(f.CAPLB->Count(), 0);
    EXPECT_EQ(f.C1->Caption(), "(0 voci)");
    EXPECT_EQ(HeaderCaptions(), LayoutHeader);
    EXPECT_EQ(f.Label2->Caption(), "Localit\xE0:");
    EXPECT_TRUE(m_errors.empty());
    EXPECT_FALSE(f.SB2->isEnabled());
    // Entry 0 is the nationwide list and 1 to 27 are cities. The tests below rely on these
    // positions: 1 opens ancona.txt, 13 milano.txt and 21 roma.txt.
    EXPECT_EQ(f.CB1->count(), 28);
    EXPECT_EQ(f.CB1->itemText(0), QStringLiteral("Tutti i CAP"));
    EXPECT_EQ(f.CB1->itemText(27), QStringLiteral("Verona"));
    EXPECT_FALSE(f.CB1->isEditable());
    EXPECT_EQ(f.focusWidget(), f.Ed1);
}

TEST_F(MainWindow, StartsOnLocalityTableUnderItsOwnCaptions) {
    m_dir.Write("localita.txt", Localities);
    TCapForm& f = Start();
    EXPECT_EQ(f.CB1->currentIndex(), 0);
    EXPECT_EQ(f.CAPLB->Count(), 4);
    EXPECT_EQ(f.C1->Caption(), "(4 voci)");
    // The captions a switch to the table sets (its fourth field is the telephone prefix), over
    // the columns at their start-up widths.
    EXPECT_EQ(HeaderCaptions(), LocalityHeader);
    // These three widths add up to 420, the figure the later tests subtract from the header's
    // width to get the fourth column.
    EXPECT_EQ(f.Header1->SectionWidth(0), 300);
    EXPECT_EQ(f.Header1->SectionWidth(1), 50);
    EXPECT_EQ(f.Header1->SectionWidth(2), 70);
    EXPECT_EQ(f.Label2->Caption(), "Localit\xE0:");
    EXPECT_EQ(f.CAPLB->ItemIndex(), -1);
    EXPECT_EQ(f.l0->Text(), "");
    EXPECT_TRUE(m_errors.empty());
}

// Start-up has to look for a regular file, not just for an existing name; otherwise it would try
// to load the directory and report an error.
TEST_F(MainWindow, DirectoryNamedLikeTheTableIsNoTable) {
    std::filesystem::create_directory(m_dir.Path() / "localita.txt");
    TCapForm& f = Start();
    EXPECT_EQ(f.CB1->currentIndex(), -1);
    EXPECT_EQ(f.C1->Caption(), "(0 voci)");
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(MainWindow, SplashShowsTheClockFacesAndGoes) {
    Start();
    // Eleven 40 ms steps of the clock after the table is loaded.
    EXPECT_EQ(m_waits, std::vector<int>(11, 40));
    // The splash form may be hidden or already destroyed; only one that is still visible fails the
    // check.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(w->isVisible() && w->inherits("TSplashForm"));
    }
}

// The list selects the first row that begins with the typed text, ignoring case. Text that matches
// nothing leaves the selection where it was, and each change searches from the top again, which is
// how a shorter text can move the selection back up.
TEST_F(MainWindow, TypingSelectsFirstMatchAndDeletingSearchesAgain) {
    m_dir.Write("localita.txt", Localities);
    TCapForm& f = Start();
    struct Step {
        const char* text;
        int row;
    };
    // With the four rows above, "rom" stops at ROMA (1) and "roman" moves on to ROMANO (2).
    // "romanx" matches no row, so 2 stays. "rov" gives 3, and going back to "r" returns to RAVENNA
    // at 0.
    for (const Step step : {Step{"r", 0}, Step{"ro", 1}, Step{"rom", 1}, Step{"roman", 2},
                            Step{"romanx", 2}, Step{"rov", 3}, Step{"r", 0}}) {
        f.Ed1->SetText(step.text);
        EXPECT_EQ(f.CAPLB->ItemIndex(), step.row) << step.text;
    }
    EXPECT_EQ(f.l0->Text(), "RAVENNA");
    EXPECT_EQ(f.l1->Text(), "48100");
    EXPECT_EQ(f.l2->Text(), "RA");
    EXPECT_TRUE(f.SB2->isEnabled());
}

// The other tests set the text in one go; this one shows that real key presses reach the same
// search.
TEST_F(MainWindow, TypedKeysSearchLikeAnyChange) {
    m_dir.Write("localita.txt", Localities);
    TCapForm& f = Start();
    QTest::keyClicks(f.Ed1, QStringLiteral("ROM"));
    EXPECT_EQ(f.CAPLB->ItemIndex(), 1);
    EXPECT_EQ(f.l0->Text(), "ROMA");
}

// Empty text is not treated as a prefix of every row: it removes the selection and scrolls to the
// top. The detail fields keep the last match, so the copy button, which depends on them, stays
// enabled.
TEST_F(MainWindow, EmptyingSearchClearsSelectionAndKeepsDetailFields) {
    m_dir.Write("localita.txt", Localities);
    TCapForm& f = Start();
    f.Ed1->SetText("rov");
    f.Ed1->SetText("");
    EXPECT_EQ(f.CAPLB->ItemIndex(), -1);
    EXPECT_EQ(f.CAPLB->TopIndex(), 0);
    EXPECT_EQ(f.l0->Text(), "ROVIGO");
    EXPECT_TRUE(f.SB2->isEnabled());
}

TEST_F(MainWindow, MatchNearTheEndScrollsToTheEnd) {
    std::string rows;
    // Rows run from LUOGO 1000 to LUOGO 1199, so the number typed less 1000 is the row index.
    for (int i = 0; i < 200; ++i) {
        rows += "LUOGO " + std::to_string(1000 + i) + "\t00000\tXX\t\r\n";
    }
    m_dir.Write("localita.txt", rows);
    TCapForm& f = Start();
    f.Ed1->SetText("luogo 1198");
    EXPECT_EQ(f.CAPLB->ItemIndex(), 198);
    // A match is normally brought to the top of the list, but row 198 of 200 has only one row
    // after it, so the top row stops at the last position that still fills the view.
    EXPECT_EQ(f.CAPLB->TopIndex(), 200 - f.CAPLB->VisibleRows());
    // The first row beginning with this is LUOGO 1000, row 0, so the list scrolls all the way
    // back.
    f.Ed1->SetText("luogo 10");
    EXPECT_EQ(f.CAPLB->TopIndex(), 0);
}

TEST_F(MainWindow, SwitchingListsSetsHeadersLabelsAndResets) {
    m_dir.Write("localita.txt", Localities);
    m_dir.Write("roma.txt", Streets);
    TCapForm& f = Start();
    // Leaves a search text, a selected row and a reported column width of 120 behind, so that the
    // checks after the switch prove a reset and not merely the start-up state.
    f.Ed1->SetText("rom");
    f.Header1Sized(0, 120);

    Choose(21);
    EXPECT_EQ(HeaderCaptions(), StreetHeader);
    EXPECT_EQ(f.Label2->Caption(), "Via/Piazza:");
    EXPECT_EQ(f.Label3->Caption(), "CAP:");
    EXPECT_EQ(f.Label4->Caption(), "Provincia:");
    EXPECT_EQ(f.C1->Caption(), "(3 voci)");
    EXPECT_EQ(f.CAPLB->ItemIndex(), -1);
    EXPECT_EQ(f.Ed1->Text(), "");
    EXPECT_EQ(f.l0->Text(), "");
    EXPECT_EQ(f.l1->Text(), "");
    EXPECT_FALSE(f.SB2->isEnabled());
    EXPECT_EQ(f.Header1->SectionWidth(0), 300);
    EXPECT_EQ(f.Header1->SectionWidth(1), 50);
    EXPECT_EQ(f.Header1->SectionWidth(2), 70);
    // The last column takes what the fixed three leave: 300 + 50 + 70 = 420.
    EXPECT_EQ(f.Header1->SectionWidth(3), f.Header1->width() - 420);
    // The label keeps its right edge as its caption grows.
    EXPECT_EQ(f.Label2->x() + f.Label2->width(), 65);

    Choose(0);
    EXPECT_EQ(HeaderCaptions(), LocalityHeader);
    EXPECT_EQ(f.Label2->Caption(), "Localit\xE0:");
    EXPECT_EQ(f.C1->Caption(), "(4 voci)");
    EXPECT_TRUE(m_errors.empty());
}

// The chooser moves and the list is emptied before the file is opened, while captions, row count,
// search text and detail fields change only after a successful load. A failed switch therefore
// shows an empty list beside the previous table's texts. The message carries the file name without
// its directory.
TEST_F(MainWindow, SwitchToMissingTableReportsBareNameAndKeepsState) {
    m_dir.Write("localita.txt", Localities);
    TCapForm& f = Start();
    f.Ed1->SetText("roma");
    Choose(1);
    EXPECT_EQ(m_errors, Strings{"Cannot open file ancona.txt."});
    EXPECT_EQ(f.CAPLB->Count(), 0);
    EXPECT_EQ(f.CB1->currentIndex(), 1);
    EXPECT_EQ(f.C1->Caption(), "(4 voci)");
    EXPECT_EQ(HeaderCaptions(), LocalityHeader);
    EXPECT_EQ(f.Label2->Caption(), "Localit\xE0:");
    EXPECT_EQ(f.l0->Text(), "ROMA");
    EXPECT_EQ(f.Ed1->Text(), "roma");
}

TEST_F(MainWindow, MissingLocalityTableFailsWithBareNameWhenChosen) {
    m_dir.Write("milano.txt", Streets);
    TCapForm& f = Start();
    Choose(0);
    EXPECT_EQ(m_errors, Strings{"Cannot open file localita.txt."});
    // A failed choice does not block the next one: the Milan table loads and the error count stays
    // at one.
    Choose(13);
    EXPECT_EQ(f.C1->Caption(), "(3 voci)");
    EXPECT_EQ(m_errors.size(), 1u);
}

// A locality gives one line, CAP, name and province. A street gives two, with the bracketed type
// moved in front of the name and the place line reduced to CAP and province.
TEST_F(MainWindow, CopyButtonComposesAddressForEachMode) {
    m_dir.Write("localita.txt", Localities);
    m_dir.Write("roma.txt", Streets);
    TCapForm& f = Start();
    f.Ed1->SetText("roma");
    f.SB2->click();
    Choose(21);
    f.Ed1->SetText("cav");
    f.SB2->click();
    f.Ed1->SetText("ang");
    f.SB2->click();
    // CAVOUR (VIA) becomes VIA CAVOUR with a space, but ANGELO (VIA DELL') becomes VIA DELL'ANGELO
    // without one, because the type ends in an apostrophe.
    EXPECT_EQ(m_clipboard, (Strings{"00184 ROMA RM\r\n", "VIA CAVOUR\r\n00184 RM\r\n",
                                    "VIA DELL'ANGELO\r\n00186 RM\r\n"}));
    EXPECT_EQ(m_beeps, 3);
    EXPECT_EQ(f.dummy->Text(), "VIA DELL'ANGELO\r\n00186 RM\r\n");
}

// The first row has a CAP and a province but no name, which shows that the button follows the
// first field alone.
TEST_F(MainWindow, CopyButtonEnabledOnlyWhileFirstFieldHoldsText) {
    m_dir.Write("localita.txt", "\t00100\tRM\t\r\nROMA\t00184\tRM\t\r\n");
    TCapForm& f = Start();
    EXPECT_FALSE(f.SB2->isEnabled());
    f.CAPLB->SetItemIndex(0);
    EXPECT_EQ(f.l1->Text(), "00100");
    EXPECT_FALSE(f.SB2->isEnabled());
    f.CAPLB->SetItemIndex(1);
    EXPECT_TRUE(f.SB2->isEnabled());
}

TEST_F(MainWindow, DoubleClicksCopyDetailFields) {
    m_dir.Write("roma.txt", "CAVOUR (VIA)\t00184\tSAN MARCO\t\r\n");
    TCapForm& f = Start();
    Choose(21);
    f.CAPLB->SetItemIndex(0);
    // The first field is copied whole, brackets included, while the same click on the third takes
    // only SAN out of SAN MARCO.
    QTest::mouseDClick(f.l0, Qt::LeftButton, {}, QPoint(5, 9));
    QTest::mouseDClick(f.l2, Qt::LeftButton, {}, QPoint(5, 9));
    EXPECT_EQ(m_clipboard, (Strings{"CAVOUR (VIA)", "SAN"}));
    EXPECT_EQ(m_beeps, 2);

    // With the field empty the handler still beeps, but nothing is added to the clipboard record.
    f.l1->SetText("");
    f.l1DblClick();
    EXPECT_EQ(m_clipboard.size(), 2u);
    EXPECT_EQ(m_beeps, 3);
}

TEST_F(MainWindow, UserClickAndKeysFillDetailFields) {
    m_dir.Write("localita.txt", Localities);
    TCapForm& f = Start();
    // List rows are 15 pixels high, so y = 2 * 15 + 5 = 35 falls inside row 2. The click goes to
    // the viewport because that is the widget that receives mouse events in a Qt scroll area.
    QTest::mouseClick(f.CAPLB->viewport(), Qt::LeftButton, {}, QPoint(20, 2 * 15 + 5));
    EXPECT_EQ(f.CAPLB->ItemIndex(), 2);
    EXPECT_EQ(f.l0->Text(), "ROMANO");
    EXPECT_EQ(f.DrawnRow().Place, "ROMANO");
    QTest::keyClick(f.CAPLB, Qt::Key_Down);
    EXPECT_EQ(f.l0->Text(), "ROVIGO");
    QTest::keyClick(f.CAPLB, Qt::Key_Home);
    EXPECT_EQ(f.l0->Text(), "RAVENNA");
}

// With no settings file to read, closing writes the complete set of defaults.
TEST_F(MainWindow, FirstCloseWritesTheDesignedSettingsFile) {
    Start();
    Close();
    std::string ini = Ini();
    std::string lines;
    // Drops blank lines and turns CR LF into a plain newline, so the comparison depends on the
    // entries and their order, not on the spacing between sections. A last line without a
    // terminator is taken up to the end of the text.
    for (std::size_t at = 0; at < ini.size();) {
        const std::size_t end = ini.find("\r\n", at);
        const std::string line = ini.substr(at, end - at);
        if (!line.empty()) {
            lines += line + "\n";
        }
        at = end == std::string::npos ? ini.size() : end + 2;
    }
    EXPECT_EQ(lines, "[Generale]\nPosizione=0 173 64 351 500\n[Impostazioni generali]\nTag=0\n"
                     "Font=MS Sans Serif\nDimensione font=8\nStile font=0\nColore font=0\n"
                     "Colore sfondo lista=16777215\n");
    EXPECT_TRUE(m_errors.empty());
}

// The stored order is state, top, left, height, width, whereas QRect takes left, top, width,
// height: 0 200 100 400 640 is a normal window at x 100, y 200, 640 wide and 400 high.
TEST_F(MainWindow, PlacementRoundTripsThroughTheSettingsFile) {
    m_dir.Write("ZIPLO.INI", "[Generale]\r\nPosizione=0 200 100 400 640\r\n");
    TCapForm& f = Start();
    QApplication::processEvents();
    EXPECT_EQ(f.frameGeometry(), QRect(100, 200, 640, 400));
    Close();
    EXPECT_NE(Ini().find("Posizione=0 200 100 400 640\r\n"), std::string::npos);
}

// For state 2 the four bounds are left out on saving, even though the file that was read had them.
TEST_F(MainWindow, MaximizedWindowStoresOnlyItsState) {
    m_dir.Write("ZIPLO.INI", "[Generale]\r\nPosizione=2 10 20 30 40\r\n");
    TCapForm& f = Start();
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    Close();
    EXPECT_NE(Ini().find("Posizione=2\r\n"), std::string::npos);
}

TEST_F(MainWindow, MinimisedWindowStartsMinimisedAndSavesThePlacementItRead) {
    m_dir.Write("ZIPLO.INI", "[Generale]\r\nPosizione=1 100 50 300 600\r\n");
    // Built and shown by hand, so that the state read from the file can be checked before the
    // window appears.
    m_form = std::make_unique<TCapForm>();
    EXPECT_EQ(m_form->Placement().WindowState(), TWindowState::wsMinimized);
    m_form->show();
    QApplication::processEvents();
    EXPECT_TRUE(m_form->windowState() & Qt::WindowMinimized);
    Close();
    EXPECT_NE(Ini().find("Posizione=1 100 50 300 600\r\n"), std::string::npos);
}

// Bounds read for a minimised window must survive until it is restored. The saved line then
// differs from the one read only in its state, 0 instead of 1.
TEST_F(MainWindow, MinimisedWindowRestoresToItsStoredBounds) {
    m_dir.Write("ZIPLO.INI", "[Generale]\r\nPosizione=1 100 50 300 600\r\n");
    m_form = std::make_unique<TCapForm>();
    m_form->show();
    QApplication::processEvents();
    m_form->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_EQ(m_form->frameGeometry(), QRect(50, 100, 600, 300));
    Close();
    EXPECT_NE(Ini().find("Posizione=0 100 50 300 600\r\n"), std::string::npos);
}

TEST_F(MainWindow, UndecodablePlacementIsReportedAndStartupStopsThere) {
    m_dir.Write("localita.txt", Localities);
    // Only four of the five placement values are given, so the width is read as empty text, which
    // is what the error message quotes. The background colour stands later in the file and is
    // still applied: what counts is the order in which start-up reads the settings, not their
    // order in the file.
    m_dir.Write("ZIPLO.INI", "[Generale]\r\nPosizione=0 100 50 300\r\n"
                             "[Impostazioni generali]\r\nColore sfondo lista=255\r\n");
    TCapForm& f = Start();
    EXPECT_EQ(m_errors, Strings{"'' is not a valid integer value."});
    // Settings before the placement were applied; the table load after it did not run.
    EXPECT_EQ(f.CAPLB->Color(), 255);
    EXPECT_EQ(f.CAPLB->Count(), 0);
    EXPECT_EQ(f.C1->Caption(), "(0 voci)");
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(w->isVisible() && w->inherits("TSplashForm"));
    }
}

TEST_F(MainWindow, RefusedSettingsWriteShowsOneErrorAndStillEnds) {
    // A directory under the settings file's name makes the write fail while the directory around
    // it stays usable.
    std::filesystem::create_directory(m_dir.Path() / "ZIPLO.INI");
    Start();
    Close();
    // Has to stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], "Unable to write to " +
                               (std::filesystem::canonical(m_dir.Path()) / "ZIPLO.INI").string() +
                               ".");
}

// The path in a message is spelt as the file system spells it (UTF-8 here), not read as cp1252.
TEST_F(MainWindow, RefusedSettingsWriteNamesAnAccentedDirectoryAsWritten) {
    // The accented a is written here as its two UTF-8 bytes, C3 A0, unlike the single byte E0 used
    // in captions.
    const std::filesystem::path dir = m_dir.Path() / PathFromText("citt\xC3\xA0");
    std::filesystem::create_directories(dir / "ZIPLO.INI");
    SetProgramPath(PathText(dir / "ziplo"));
    Start();
    Close();
    const std::string path = PathText(std::filesystem::canonical(dir) / "ZIPLO.INI");
    // Makes sure the expected path itself holds the two bytes unchanged between separators;
    // otherwise the comparison below could pass with both sides converted in the same way.
    ASSERT_NE(path.find(PathSeparator + std::string("citt\xC3\xA0") + PathSeparator),
              std::string::npos);
    EXPECT_EQ(m_errors, Strings{"Unable to write to " + path + "."});
}

// The program's directory cannot be entered. The first call that needs it reads the settings,
// so start-up stops there with the input/output error: no settings, no table, no clock. At
// shutdown the placement goes to the current directory, as its own rule allows, and the other
// settings fail the same way.
struct UnreachableCase {
    const char* name;
    // True puts a regular file where the program's directory should be; false leaves that name
    // absent. The two cases give different messages.
    bool fileInItsPlace;
    const char* error;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes, so it must stay in the same namespace as the struct.
void PrintTo(const UnreachableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreachableProgramDir : public FormFixture,
                              public testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableProgramDir, StartUpStopsAtTheSettingsAndReportsIt) {
    // Beside the test's current directory, where a bare name would find them.
    m_dir.Write("localita.txt", Localities);
    m_dir.Write("ZIPLO.INI", "[Impostazioni generali]\r\nColore sfondo lista=255\r\n");
    if (GetParam().fileInItsPlace) {
        m_dir.Write("programs", "not a directory");
    }
    std::filesystem::current_path(m_dir.Path());
    SetProgramPath((m_dir.Path() / "programs" / "ziplo").string());
    TCapForm& f = Start();
    EXPECT_EQ(m_errors, Strings{GetParam().error});
    // The settings file in the current directory asks for colour 255, so the default colour shows
    // that it was not picked up; the empty list shows the same for the table.
    EXPECT_EQ(f.CAPLB->Color(), clWindow);
    EXPECT_EQ(f.CB1->currentIndex(), -1);
    EXPECT_EQ(f.CAPLB->Count(), 0);
    EXPECT_EQ(f.C1->Caption(), "(0 voci)");
    EXPECT_TRUE(m_waits.empty());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(w->isVisible() && w->inherits("TSplashForm"));
    }
    EXPECT_TRUE(f.isVisible());
    Close();
    // The same text twice: once from reading the settings at start-up and once from writing them
    // at shutdown.
    EXPECT_EQ(m_errors, (Strings{GetParam().error, GetParam().error}));
    // The placement section is appended after the one already in the file, and the colour there
    // keeps its old value because the other settings were never written.
    EXPECT_EQ(Ini(), "[Impostazioni generali]\r\nColore sfondo lista=255\r\n"
                     "[Generale]\r\nPosizione=0 173 64 351 500\r\n");
}

INSTANTIATE_TEST_SUITE_P(MainWindow, UnreachableProgramDir,
                         testing::Values(UnreachableCase{"Missing", false, "File not found."},
                                         UnreachableCase{"FileInItsPlace", true,
                                                         "Invalid filename."}),
                         CaseName{});

TEST_F(MainWindow, SettingsColourAppliesToListAndPanel) {
    // Numbers are accepted in decimal, with a $ prefix and with 0x, so 0x0A is size 10. Colours
    // keep red in the lowest byte, which makes 255 pure red and $FF00 green. Style 5 is binary
    // 101: bold and underline are on, and the middle bit, italic, is off.
    m_dir.Write("ZIPLO.INI", "[Impostazioni generali]\r\nColore sfondo lista=255\r\n"
                             "Colore font=$FF00\r\nDimensione font=0x0A\r\nStile font=5\r\n");
    TCapForm& f = Start();
    EXPECT_EQ(f.CAPLB->Color(), 255);
    EXPECT_EQ(f.Panel1->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(f.CAPLB->Font().Color(), 0xFF00);
    EXPECT_EQ(f.CAPLB->Font().Size(), 10);
    EXPECT_TRUE(f.CAPLB->Font().Bold());
    EXPECT_FALSE(f.CAPLB->Font().Italic());
    EXPECT_TRUE(f.CAPLB->Font().Underline());
}

TEST_F(MainWindow, WindowKeepsItsMinimumTrackingSize) {
    TCapForm& f = Start();
    QApplication::processEvents();
    PlacementWindow& outer = f.Placement();
    // The minimum is enforced on both routes, through the placement object here and through Qt's
    // own resize below. It applies to the outer frame, not to the client area.
    outer.SetWidth(100);
    outer.SetHeight(50);
    EXPECT_EQ(outer.Width(), TCapForm::MinTrackWidth);
    EXPECT_EQ(outer.Height(), TCapForm::MinTrackHeight);
    f.resize(10, 10);
    EXPECT_EQ(f.frameGeometry().size(), QSize(TCapForm::MinTrackWidth, TCapForm::MinTrackHeight));
    outer.SetWidth(800);
    outer.SetHeight(600);
    EXPECT_EQ(f.frameGeometry().size(), QSize(800, 600));
}

TEST_F(MainWindow, WideningTheWindowWidensOnlyTheLastColumn) {
    TCapForm& f = Start();
    f.resize(700, 400);
    QApplication::processEvents();
    EXPECT_EQ(f.Header1->width(), 700);
    EXPECT_EQ(f.CAPLB->width(), 700);
    EXPECT_EQ(f.Header1->SectionWidth(2), 70);
    // At 700 wide, the last column gets 280.
    EXPECT_EQ(f.Header1->SectionWidth(3), 700 - 420);
    EXPECT_EQ(f.Panel2->width(), 700);
    // The inner panel keeps its position and size while the panels spanning the window stretch.
    EXPECT_EQ(f.Panel3->geometry(), QRect(130, 5, 357, 67));
}

TEST_F(MainWindow, EsciClosesAndSavesPlacementFirst) {
    TCapForm& f = Start();
    f.Esci1->trigger();
    EXPECT_FALSE(f.isVisible());
    Close();
    const std::string ini = Ini();
    // Sections appear in a new file in the order they were written, so this shows the placement
    // was saved first. If [Generale] were missing, find would return npos, the largest value, and
    // the check would fail.
    EXPECT_LT(ini.find("[Generale]"), ini.find("[Impostazioni generali]"));
}

// The chooser drops down twelve of its 28 entries and scrolls to the rest, whatever the style
// (Fusion would otherwise show all of them at once, past the window's bottom edge).
TEST_F(MainWindow, ChooserDropsDownTwelveItemsAndScrolls) {
    TCapForm& f = Start();
    f.CB1->showPopup();
    QAbstractItemView* view = f.CB1->view();
    ASSERT_TRUE(view->isVisible());
    // Rows wholly inside the drop-down's height.
    const auto shownRows = [&] {
        int shown = 0;
        for (int row = 0; row < f.CB1->count(); ++row) {
            const QRect rect = view->visualRect(f.CB1->model()->index(row, 0));
            // A row cut by either edge is not counted, so the total is the number of fully
            // readable entries.
            shown += rect.top() >= 0 && rect.bottom() < view->viewport()->height() ? 1 : 0;
        }
        return shown;
    };
    EXPECT_EQ(shownRows(), 12);
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    // Scrolling to the last entry must again leave twelve whole rows, with that entry among them
    // and not cut at the bottom.
    view->scrollTo(f.CB1->model()->index(27, 0));
    EXPECT_EQ(shownRows(), 12);
    const QRect last = view->visualRect(f.CB1->model()->index(27, 0));
    EXPECT_TRUE(last.top() >= 0 && last.bottom() < view->viewport()->height());
    f.CB1->hidePopup();
}

TEST_F(MainWindow, ListPopupMenuOffersFontAndColour) {
    TCapForm& f = Start();
    ASSERT_EQ(f.PopupMenu1->actions().size(), 2);
    EXPECT_EQ(f.PopupMenu1->actions()[0]->text(), QStringLiteral("Font"));
    EXPECT_EQ(f.PopupMenu1->actions()[1]->text(), QStringLiteral("Colore sfondo"));
    // With this policy Qt emits a signal on a right click and leaves it to the form to show the
    // menu.
    EXPECT_EQ(f.CAPLB->contextMenuPolicy(), Qt::CustomContextMenu);
}

// The timer handler is called directly, so the test does not wait for real ticks. Styles alternate
// between a relief and none, first raised and then recessed, with Tag holding the position in the
// cycle.
TEST_F(MainWindow, MakerLabelCyclesThroughItsStyles) {
    TCapForm& f = Start();
    std::vector<TTextStyle> seen;
    for (int i = 0; i < 4; ++i) {
        f.Timer1Timer();
        seen.push_back(f.RzLabel1->TextStyle());
    }
    EXPECT_EQ(seen, (std::vector<TTextStyle>{TTextStyle::tsRaised, TTextStyle::tsNone,
                                             TTextStyle::tsRecessed, TTextStyle::tsNone}));
    EXPECT_EQ(f.RzLabel1->Tag, 2);
    // A Tag outside the cycle makes the handler do nothing: neither the value nor the style left
    // by the fourth tick changes.
    f.RzLabel1->Tag = 9;
    f.Timer1Timer();
    EXPECT_EQ(f.RzLabel1->Tag, 9);
    EXPECT_EQ(f.RzLabel1->TextStyle(), TTextStyle::tsNone);
}
} // namespace

namespace {
// The locality table the build generates from open data, used as a user would.
class GeneratedTable : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        const std::filesystem::path table =
            std::filesystem::path(ZIPLO_PROGRAM_DIR) / "localita.txt";
        // The table depends on a build step, so its absence skips the test instead of failing it.
        // GTEST_SKIP returns from SetUp, and GoogleTest then does not run the test body.
        if (!std::filesystem::is_regular_file(table)) {
            GTEST_SKIP() << "no generated table at " << table;
        }
        std::filesystem::copy_file(table, m_dir.Path() / "localita.txt");
    }

    TCapForm& StartOnTheTable() {
        TCapForm& f = Start();
        Choose(0);
        return f;
    }
};

TEST_F(GeneratedTable, FindsComuniInTheGeneratedLocalityTable) {
    TCapForm& f = StartOnTheTable();
    // A lower bound and not an exact count, since the number of rows follows the source data.
    EXPECT_GT(f.CAPLB->Count(), 7900);
    EXPECT_EQ(HeaderCaptions(), LocalityHeader);

    // Each field of the row stands under its caption.
    QTest::keyClicks(f.Ed1, QStringLiteral("ferrara"));
    // The index is used below to fetch a row, so a search without a match, which gives -1, must
    // end the test here.
    ASSERT_GE(f.CAPLB->ItemIndex(), 0);
    f.CAPLB->RepaintNow();
    const TRowFields ferrara = SplitRow(f.CAPLB->Items().Row(f.CAPLB->ItemIndex()));
    EXPECT_EQ(ferrara, (TRowFields{"FERRARA", "44121", "FE", "0532"}));
    EXPECT_EQ(f.Header1->SectionCaption(1), "CAP");
    EXPECT_EQ(f.Header1->SectionCaption(2), "Prov.");
    EXPECT_EQ(f.Header1->SectionCaption(3), "Prefisso tel.");
    EXPECT_EQ(f.l0->Text(), "FERRARA");
    EXPECT_EQ(f.l1->Text(), "44121");
    EXPECT_EQ(f.l2->Text(), "FE");

    f.Ed1->SetText("misiliscemi");
    EXPECT_EQ(f.l0->Text(), "MISILISCEMI");
    f.Ed1->SetText("alano di piave");
    EXPECT_EQ(f.l0->Text(), "ALANO DI PIAVE (SETTEVILLE)"); // merged: a locality of Setteville

    // Typed keys are added to the text already there, so the previous name has to be removed
    // first.
    f.Ed1->SetText("");
    QTest::keyClicks(f.Ed1, QStringLiteral("roma"));
    EXPECT_EQ(f.l0->Text(), "ROMA");
    EXPECT_EQ(f.l1->Text(), "00100");
    EXPECT_EQ(f.l2->Text(), "RM");
    f.SB2->click();
    ASSERT_FALSE(m_clipboard.empty());
    EXPECT_EQ(m_clipboard.back(), "00100 ROMA RM\r\n");
    // Typed with a lower-case accented i (EC) and found under the capital one (CC), so case is
    // ignored for accented letters as well as for plain ones.
    f.Ed1->SetText("forl\xEC");
    EXPECT_EQ(f.l0->Text(), "FORL\xCC");
    EXPECT_EQ(f.l1->Text(), "47121");
}

TEST_F(GeneratedTable, FindsALocalityByItsOwnNameAndCopiesItsAddressLine) {
    TCapForm& f = StartOnTheTable();
    // Every row counts, the comuni's and their localities'.
    EXPECT_GE(f.CAPLB->Count(), 16000);
    // The expected caption comes from the same helper the program offers, because the row count is
    // not fixed.
    EXPECT_EQ(f.C1->Caption(), RowCountText(f.CAPLB->Count()));

    QTest::keyClicks(f.Ed1, QStringLiteral("camigliatello s"));
    ASSERT_GE(f.CAPLB->ItemIndex(), 0);
    f.CAPLB->RepaintNow();
    // Its own CAP, its comune's province and telephone prefix, and its comune in brackets.
    EXPECT_EQ(SplitRow(f.CAPLB->Items().Row(f.CAPLB->ItemIndex())),
              (TRowFields{"CAMIGLIATELLO SILANO (SPEZZANO DELLA SILA)", "87052", "CS", "0984"}));
    EXPECT_EQ(f.l0->Text(), "CAMIGLIATELLO SILANO (SPEZZANO DELLA SILA)");
    EXPECT_EQ(f.l1->Text(), "87052");
    EXPECT_EQ(f.l2->Text(), "CS");
    // The address line names the locality alone.
    f.SB2->click();
    ASSERT_FALSE(m_clipboard.empty());
    // For a locality the bracketed part is its comune and is dropped, whereas for a street it is
    // the type and is moved to the front.
    EXPECT_EQ(m_clipboard.back(), "87052 CAMIGLIATELLO SILANO CS\r\n");

    // A locality known by the name written after its comune's.
    f.Ed1->SetText("milano m");
    EXPECT_EQ(f.l0->Text(), "MILANO MARITTIMA (CERVIA)");
    f.SB2->click();
    EXPECT_EQ(m_clipboard.back(), "48015 MILANO MARITTIMA RA\r\n");
    // A comune's own line is as it was.
    f.Ed1->SetText("cervia");
    EXPECT_EQ(f.l0->Text(), "CERVIA");
    f.SB2->click();
    EXPECT_EQ(m_clipboard.back(), "48015 CERVIA RA\r\n");
}

TEST_F(GeneratedTable, PlacesOfOneNameStayApartByProvinceAndComune) {
    TCapForm& f = StartOnTheTable();
    // Being a set of pairs, it merges repeated rows, so its size counts distinct combinations of
    // name, comune and province.
    std::set<std::pair<std::string, std::string>> places; // name with its comune, province
    for (std::size_t i = 0; i < f.CAPLB->Items().Count(); ++i) {
        const TRowFields row = SplitRow(f.CAPLB->Items().Row(i));
        // The opening bracket in the prefix limits the match to places called exactly San Martino
        // and leaves out longer names that begin the same way.
        if (row.Place.starts_with("SAN MARTINO (")) {
            places.emplace(row.Place, row.Prov);
        }
    }
    EXPECT_GE(places.size(), 2u);
    std::set<std::string> provinces;
    for (const auto& place : places) {
        provinces.insert(place.second);
    }
    // Differing comuni alone would satisfy the count above; this also requires that the places lie
    // in at least two provinces.
    EXPECT_GE(provinces.size(), 2u);
}
} // namespace
