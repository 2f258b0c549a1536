/*
 * Drives the list's font and background-colour dialogs, the button that resizes the window and the
 * INI settings behind them, then checks what the list shows. A test stores a callback in a
 * dialog's Runner and triggers the menu action or calls Execute(); the callback works the dialog's
 * own controls, and the checks follow once the call has returned. Looks are compared as font
 * properties and as pixels grabbed from the list. Settings and tables are written to the temporary
 * directory before Start(), because the window reads them while it is constructed.
 */
#include "CaseName.h"
#include "FormFixture.h"
#include "platform/AnsiText.h"
#include "platform/ColorDialog.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/FontDialog.h"
#include "platform/ListBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

// Tab-separated columns with CR LF line ends. Searching for "roma" selects the middle row, which
// leaves an unselected row on either side for the pixel checks.
const char* const Rows3 = "RAVENNA\t48100\tRA\t0544\r\n"
                          "ROMA\t00184\tRM\t06\r\n"
                          "ROVIGO\t45100\tRO\t0425\r\n";

// Everything about a font that shows.
struct FontLook {
    std::string Name;
    // Pixels, as a positive number. The expected values agree with points * 96 / 72, rounded: size
    // 10 gives 13 and size 8 gives 11.
    int Height;
    TColor Color;
    bool Bold, Italic, Underline, StrikeOut;
    // Compares all members, so a test that expects one changed attribute also proves that the
    // others stayed as they were.
    friend bool operator==(const FontLook&, const FontLook&) = default;
    // Used by googletest to print both fonts when a comparison fails.
    friend std::ostream& operator<<(std::ostream& os, const FontLook& l) {
        return os << l.Name << " " << l.Height << "px colour " << l.Color << " b" << l.Bold << " i"
                  << l.Italic << " u" << l.Underline << " s" << l.StrikeOut;
    }
};

// Copies the values out of the font, so a look taken inside a dialog callback stays as it was when
// the list's font changes later.
FontLook Look(const TFont& f) {
    return {f.Name(), f.Height(), f.Color(), f.Bold(), f.Italic(), f.Underline(), f.StrikeOut()};
}

// A face other than the dialog's current one, preferring one that is surely installed.
QString OtherFace(const TFontDialogWindow& w) {
    // Tried in this order. A face counts only if the box lists it and it is not the current one,
    // so that choosing it is a real change.
    for (const char* face : {"DejaVu Serif", "Liberation Serif", "DejaVu Sans"}) {
        const int at = w.FaceBox->findText(QString::fromLatin1(face));
        if (at >= 0 && at != w.FaceBox->currentIndex()) {
            return w.FaceBox->itemText(at);
        }
    }
    // Takes entry 1 when entry 0 is current and entry 0 otherwise, so the box needs at least two
    // entries for this to be another face.
    return w.FaceBox->itemText(w.FaceBox->currentIndex() == 0 ? 1 : 0);
}

// The caption must match an entry exactly, case included: findText() gives -1 otherwise, and
// setting index -1 clears the box's choice.
void PickColor(TFontDialogWindow& w, const char* caption) {
    w.ColorBox->setCurrentIndex(w.ColorBox->findText(QString::fromLatin1(caption)));
}

// The position in BasicColors() also serves as the index into the window's Swatches, so both must
// keep the same order. Callers turn the result into an unsigned index, so the colour they pass has
// to be one of the basic ones, never one that gives -1.
int SwatchOf(TColor color) {
    const std::vector<TColor>& colors = TColorDialogWindow::BasicColors();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (colors[i] == color) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Uses thresholds instead of equality because smoothed glyph edges mix the text colour with the
// background: (255, 0, 0) and (200, 60, 60) pass, (255, 128, 128) does not.
bool IsRed(QRgb p) {
    return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
}

class Appearance : public FormFixture {
protected:
    // The user opens "Font" from the list's pop-up menu; the runner acts in the dialog.
    void FontCommand(std::function<void(TFontDialogWindow&)> runner) {
        // The runner must be in place before the trigger. trigger() calls the connected slot
        // directly, so the dialog is finished when this method returns and locals the runner
        // captured by reference are still alive.
        m_form->FontDialog1->Runner = std::move(runner);
        m_form->Font1->trigger();
    }
    void ColourCommand(std::function<void(TColorDialogWindow&)> runner) {
        m_form->ColorDialog1->Runner = std::move(runner);
        m_form->Coloresfondo1->trigger();
    }
    // Grabs the viewport and not the whole list widget, so y = 0 is the top of the first visible
    // row and positions follow from ItemHeight.
    QImage Rows() {
        m_form->CAPLB->RepaintNow();
        return m_form->CAPLB->viewport()->grab().toImage();
    }
    static bool RowHas(const QImage& img, int row, const std::function<bool(QRgb)>& test) {
        // Starts one pixel below the row's top to leave out the grid line. With rows of 15 pixels,
        // row 1 is scanned from y = 16 to y = 29.
        for (int y = row * TListBox::ItemHeight + 1; y < (row + 1) * TListBox::ItemHeight; ++y) {
            // The viewport has to be at least 290 pixels wide, since QImage::pixel() gives no
            // usable colour outside the image.
            for (int x = 0; x < 290; ++x) {
                if (test(img.pixel(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }
};

// Heights are client heights: the menu bar and frame here differ from the designed 46 pixels,
// so the sequence is checked against the list area measured at each click.
TEST_F(Appearance, GrowThenShrinkByTheListAreaThenOnlyTheTagFlips) {
    TCapForm& f = Start();
    // Pending resize and layout events have to run before a geometry is read, here and after each
    // click.
    QApplication::processEvents();
    const QRect start = f.geometry();
    const int area = f.Panel1->height();
    // With an area of zero, growing and shrinking could not be told from doing nothing.
    ASSERT_GT(area, 0);

    f.SpeedButton1->click();
    QApplication::processEvents();
    EXPECT_EQ(f.Tag, 1);
    EXPECT_EQ(f.geometry(), QRect(start.topLeft(), QSize(start.width(), start.height() + area)));
    EXPECT_EQ(f.Panel1->height(), 2 * area);

    f.SpeedButton1->click();
    QApplication::processEvents();
    EXPECT_EQ(f.Tag, 0);
    // The second click takes away the panel's height at that moment, which is 2 * area. From the
    // start that makes height + area - 2 * area = height - area, and the panel ends at 0.
    const QRect shrunk(start.topLeft(), QSize(start.width(), start.height() - area));
    EXPECT_EQ(f.geometry(), shrunk);
    EXPECT_EQ(f.Panel1->height(), 0);
    // If the frame came below the minimum track height, the window could be held there and the
    // exact geometry above would not be reached.
    EXPECT_GE(f.frameGeometry().height(), TCapForm::MinTrackHeight);

    // With no list area left there is nothing to add or take away, so the geometry has to stay put
    // while the tag goes on alternating.
    for (int expectedTag : {1, 0}) {
        f.SpeedButton1->click();
        QApplication::processEvents();
        EXPECT_EQ(f.Tag, expectedTag);
        EXPECT_EQ(f.geometry(), shrunk);
    }
    EXPECT_TRUE(m_errors.empty());
}

class OddTag : public Appearance, public testing::WithParamInterface<int> {};

// The tag comes back from the file as it is, while the window opens at its designed height. A tag
// other than 0 then means "grown" to the button: the first click shrinks by the current list area
// and sets the tag to 0, just as it does from 1.
TEST_P(OddTag, IsRestoredWithoutResizingAndCountsLikeOne) {
    m_dir.Write("ZIPLO.INI",
                "[Impostazioni generali]\r\nTag=" + std::to_string(GetParam()) + "\r\n");
    TCapForm& f = Start();
    QApplication::processEvents();
    EXPECT_EQ(f.Tag, GetParam());
    EXPECT_EQ(f.frameGeometry().height(), TCapForm::DesignedHeight);
    const int height = f.height();
    const int area = f.Panel1->height();
    f.SpeedButton1->click();
    QApplication::processEvents();
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(f.height(), height - area);
}

// The button itself sets 0 and 1. These values lie above and below that range, and a settings file
// can still hold them.
INSTANTIATE_TEST_SUITE_P(Appearance, OddTag, testing::Values(2, 7, -1));

// Apply moves the point Cancel returns to: a Cancel after Apply goes back to the applied font, not
// to the one the dialog opened with.
TEST_F(Appearance, ApplyThenCancelKeepsTheAppliedFont) {
    m_dir.Write("localita.txt", Rows3);
    TCapForm& f = Start();
    const FontLook before = Look(f.CAPLB->Font());
    const QImage rowsBefore = Rows();
    FontLook appliedInside{};
    QImage rowsInside;
    QString face;
    FontCommand([&](TFontDialogWindow& w) {
        // The dialog has to start from the list's font, since attributes the user leaves alone are
        // taken over from there.
        EXPECT_EQ(Look(f.FontDialog1->Font()), before);
        face = OtherFace(w);
        w.FaceBox->setCurrentText(face);
        w.SizeBox->setValue(10);
        w.BoldBox->setChecked(true);
        w.StrikeOutBox->setChecked(true);
        PickColor(w, "Rosso");
        w.ApplyButton->click();
        // The list has the new font while the dialog is still open.
        appliedInside = Look(f.CAPLB->Font());
        // Grabbed before Cancel, to prove that the rows were really repainted and not just that
        // the font property changed.
        rowsInside = Rows();
        w.CancelButton->click();
    });
    // Size 10 is 13 pixels and "Rosso" is clRed. Italic and underline were not touched and stay
    // off.
    const FontLook applied{face.toStdString(), 13, clRed, true, false, false, true};
    EXPECT_EQ(appliedInside, applied);
    EXPECT_NE(rowsInside, rowsBefore);
    EXPECT_EQ(Look(f.CAPLB->Font()), applied);
    EXPECT_TRUE(m_errors.empty());
    // Rows stay 15 pixels high: the grid line of the second row is where it was.
    const QImage rows = Rows();
    EXPECT_EQ(QColor(rows.pixel(150, TListBox::ItemHeight)), ToQColor(clSilver));
    EXPECT_EQ(f.CAPLB->ItemRect(2).top(), 2 * TListBox::ItemHeight);
}

TEST_F(Appearance, OkWithoutChangesKeepsTheLook) {
    m_dir.Write("localita.txt", Rows3);
    // A face that is not installed and a colour that is not among the named ones.
    m_dir.Write("ZIPLO.INI", "[Impostazioni generali]\r\nFont=MS Sans Serif\r\n"
                             "Dimensione font=9\r\nStile font=6\r\nColore font=1193046\r\n");
    TCapForm& f = Start();
    // Style 6 is 2 + 4, italic and underlined, and 1193046 is 0x123456. OK must not replace such
    // values with the nearest ones the dialog's boxes can show.
    const FontLook before = Look(f.CAPLB->Font());
    const QImage rowsBefore = Rows();
    FontCommand([](TFontDialogWindow& w) { w.OkButton->click(); });
    EXPECT_EQ(Look(f.CAPLB->Font()), before);
    EXPECT_EQ(Rows(), rowsBefore);
}

TEST_F(Appearance, OkSetsTheChosenFontWhileTheSelectedRowKeepsTheHighlight) {
    m_dir.Write("localita.txt", Rows3);
    TCapForm& f = Start();
    // Selects row 1, so row 0 shows the font's own colour and row 1 the highlight.
    f.Ed1->SetText("roma");
    FontCommand([](TFontDialogWindow& w) {
        w.ItalicBox->setChecked(true);
        w.UnderlineBox->setChecked(true);
        PickColor(w, "Rosso");
        w.OkButton->click();
    });
    const TFont& font = f.CAPLB->Font();
    // The size was left alone, so the height is still the 11 pixels of the default size 8.
    EXPECT_EQ(Look(font), (FontLook{"MS Sans Serif", 11, clRed, false, true, true, false}));
    const QImage rows = Rows();
    EXPECT_TRUE(RowHas(rows, 0, IsRed));
    EXPECT_FALSE(RowHas(rows, 1, IsRed));
    // y = 15 + 7 = 22 is the middle of row 1, and x = 250 samples the highlight bar's background
    // there.
    EXPECT_EQ(QColor(rows.pixel(250, TListBox::ItemHeight + 7)), ToQColor(clHighlight));
    EXPECT_TRUE(RowHas(rows, 1, [](QRgb p) { return QColor(p) == ToQColor(clHighlightText); }));
}

TEST_F(Appearance, DialogNeverClosedWithOkChangesNothing) {
    TCapForm& f = Start();
    const FontLook before = Look(f.CAPLB->Font());
    // This runner returns without pressing a button, and the next one picks a swatch and does the
    // same. Neither may count as OK.
    FontCommand([](TFontDialogWindow& w) { w.BoldBox->setChecked(true); });
    EXPECT_EQ(Look(f.CAPLB->Font()), before);
    ColourCommand([](TColorDialogWindow& w) { w.Swatches[0]->click(); });
    EXPECT_EQ(f.CAPLB->Color(), clWhite);
    EXPECT_TRUE(m_errors.empty());
}

// Start-up that stops early (an undecodable placement) leaves no saved font: Cancel has
// nothing to assign and says so, while OK and Apply work.
TEST_F(Appearance, FontCancelWithoutSavedFontReportsAndKeepsTheFont) {
    m_dir.Write("ZIPLO.INI", "[Generale]\r\nPosizione=0 1 2\r\n"
                             "[Impostazioni generali]\r\nStile font=1\r\n");
    TCapForm& f = Start();
    // Start-up reports the bad placement once. The list is cleared afterwards so that the next
    // check sees the dialog's error alone.
    ASSERT_EQ(m_errors.size(), 1u);
    m_errors.clear();

    FontCommand([](TFontDialogWindow& w) {
        w.SizeBox->setValue(10);
        w.ApplyButton->click();
        w.CancelButton->click();
    });
    EXPECT_EQ(m_errors, Strings{"No saved font to restore for the list."});
    // Bold comes from "Stile font=1" and the 13 pixels from the applied size 10, so the failed
    // Cancel undid neither.
    EXPECT_EQ(Look(f.CAPLB->Font()),
              (FontLook{"MS Sans Serif", 13, clBlack, true, false, false, false}));

    m_errors.clear();
    FontCommand([](TFontDialogWindow& w) {
        w.BoldBox->setChecked(false);
        w.OkButton->click();
    });
    EXPECT_TRUE(m_errors.empty());
    EXPECT_FALSE(f.CAPLB->Font().Bold());
}

TEST_F(Appearance, ColourDialogStartsOnTheListColourAndOkColoursOnlyTheList) {
    m_dir.Write("localita.txt", Rows3);
    m_dir.Write("ZIPLO.INI", "[Impostazioni generali]\r\nColore sfondo lista=65280\r\n");
    TCapForm& f = Start();
    // Puts the highlight on row 1, so the last check can show that the new background does not
    // replace it.
    f.Ed1->SetText("roma");
    const QColor panel = f.Panel1->palette().color(QPalette::Window);
    // Differs from the expected colour, so the check fails if the runner never ran.
    TColor shownAtStart = -1;
    ColourCommand([&](TColorDialogWindow& w) {
        shownAtStart = w.CurrentColor();
        w.Swatches[static_cast<std::size_t>(SwatchOf(clRed))]->click();
        w.CancelButton->click();
    });
    // 65280 is 0x00FF00, the green written to the settings file above.
    EXPECT_EQ(shownAtStart, 65280);
    EXPECT_EQ(f.CAPLB->Color(), 65280);

    ColourCommand([](TColorDialogWindow& w) {
        w.Swatches[static_cast<std::size_t>(SwatchOf(clRed))]->click();
        w.OkButton->click();
    });
    EXPECT_EQ(f.CAPLB->Color(), clRed);
    // The panel takes the list's colour from the settings at start-up, but a colour chosen later
    // reaches it only at the next start.
    EXPECT_EQ(f.Panel1->palette().color(QPalette::Window), panel);
    const QImage rows = Rows();
    EXPECT_EQ(QColor(rows.pixel(250, 7)), QColor(255, 0, 0));
    // Three rows of 15 pixels end at y = 45, so y = 60 samples the empty area below them, which
    // must have the new colour too.
    EXPECT_EQ(QColor(rows.pixel(250, 60)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(rows.pixel(250, TListBox::ItemHeight + 7)), ToQColor(clHighlight));
}

TEST(FontDialog, OffersOnlySizesUpToTen) {
    QWidget owner;
    TFontDialog dialog(&owner);
    dialog.MaxFontSize = 10;
    dialog.Font().SetSize(8);
    dialog.Runner = [](TFontDialogWindow& w) {
        EXPECT_EQ(w.SizeBox->minimum(), 0);
        EXPECT_EQ(w.SizeBox->maximum(), 10);
        w.SizeBox->setValue(12);
        // A value set from code is clamped to the limit, unlike one that is typed.
        EXPECT_EQ(w.SizeBox->value(), 10);
        w.SizeBox->selectAll();
        QTest::keyClicks(w.SizeBox, QStringLiteral("12"));
        // The typed "1" is accepted. Adding "2" would make 12, which is beyond the maximum, so the
        // spin box refuses that key and the value stays 1.
        EXPECT_EQ(w.SizeBox->value(), 1);
        w.OkButton->click();
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font().Size(), 1);
}

// A size beyond the limit that the font already has stays unless the user sets another.
TEST(FontDialog, KeepsAnOutOfRangeStartingSizeUntilTheSizeIsTouched) {
    QWidget owner;
    TFontDialog dialog(&owner);
    dialog.Font().SetSize(14);
    dialog.Runner = [](TFontDialogWindow& w) {
        // The box shows its limit although the font has 14, so OK must tell an untouched box from
        // one the user set to 10.
        EXPECT_EQ(w.SizeBox->value(), 10);
        w.OkButton->click();
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font().Size(), 14);
    dialog.Runner = [](TFontDialogWindow& w) {
        // The step through 9 is needed: setting 10 on a box that already shows 10 changes nothing
        // and emits no signal.
        w.SizeBox->setValue(9);
        w.SizeBox->setValue(10);
        w.OkButton->click();
    };
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font().Size(), 10);
}

TEST(FontDialog, EachApplyHandsOverTheFontOfThatMomentAndTheWindowStaysOpen) {
    QWidget owner;
    TFontDialog dialog(&owner);
    std::vector<std::tuple<int, bool, QWidget*>> applied;
    dialog.OnApply = [&](QWidget* wnd) {
        // Reads the font back from the dialog, so Apply has to store the current choices there
        // before it calls OnApply.
        applied.emplace_back(dialog.Font().Size(), dialog.Font().Italic(), wnd);
    };
    QWidget* window = nullptr;
    bool openAfterApply = false;
    dialog.Runner = [&](TFontDialogWindow& w) {
        window = &w;
        // Shown explicitly, so that isVisible() after the two Applies tells whether one of them
        // closed the window.
        w.show();
        w.SizeBox->setValue(9);
        w.ApplyButton->click();
        w.ItalicBox->setChecked(true);
        w.ApplyButton->click();
        openAfterApply = w.isVisible();
        w.CancelButton->click();
    };
    // Cancel makes Execute() false even though Apply was used before it.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(openAfterApply);
    using Applied = std::tuple<int, bool, QWidget*>;
    // Size 9 in both entries, italic in the second one only. The window pointer is compared as an
    // address and not followed, as the dialog has ended by now.
    EXPECT_EQ(applied, (std::vector<Applied>{{9, false, window}, {9, true, window}}));
}

TEST(FontDialog, OffersOnlyFacesThatSurviveTheSettingsFile) {
    QWidget owner;
    TFontDialog dialog(&owner);
    dialog.Runner = [](TFontDialogWindow& w) {
        EXPECT_GE(w.FaceBox->findText(QStringLiteral("MS Sans Serif")), 0);
        EXPECT_EQ(w.FaceBox->currentText(), QStringLiteral("MS Sans Serif"));
        for (int i = 0; i < w.FaceBox->count(); ++i) {
            const QString face = w.FaceBox->itemText(i);
            EXPECT_LE(face.size(), 31) << face.toStdString();
            // The settings file holds ANSI text. A face with a character that is lost on the way
            // there and back would return under another name.
            EXPECT_EQ(FromAnsi(ToAnsi(face)), face) << face.toStdString();
        }
    };
    // The runner leaves without pressing a button, which counts as not accepted.
    EXPECT_FALSE(dialog.Execute());
}

TEST_F(Appearance, SettingsRoundTripKeepsFontColoursAndTag) {
    m_dir.Write("localita.txt", Rows3);
    TCapForm& f = Start();
    QApplication::processEvents();
    QString face;
    FontCommand([&](TFontDialogWindow& w) {
        face = OtherFace(w);
        w.FaceBox->setCurrentText(face);
        w.SizeBox->setValue(10);
        w.BoldBox->setChecked(true);
        w.StrikeOutBox->setChecked(true);
        PickColor(w, "Verde");
        w.OkButton->click();
    });
    ColourCommand([](TColorDialogWindow& w) {
        w.Swatches[static_cast<std::size_t>(SwatchOf(0x00FFFF))]->click();
        w.OkButton->click();
    });
    f.SpeedButton1->click();
    QApplication::processEvents();
    const int height = f.frameGeometry().height();
    const FontLook chosen = Look(f.CAPLB->Font());
    // Shutdown writes the settings, so the file can be read only after this. The reference f is
    // dead from here on, which is why the height and the font were copied first.
    Close();

    const std::string ini = Ini();
    // Style 9 is bold (1) plus strike-out (8), 32768 is the 0x008000 of "Verde", and 65535 is
    // 0x00FFFF, the swatch clicked above.
    for (const std::string& line :
         {std::string("Tag=1"), "Font=" + face.toStdString(), std::string("Dimensione font=10"),
          std::string("Stile font=9"), std::string("Colore font=32768"),
          std::string("Colore sfondo lista=65535")}) {
        // The line end belongs to the search text, so that "Tag=1" is not found in a line such as
        // "Tag=10".
        EXPECT_NE(ini.find(line + "\r\n"), std::string::npos) << line;
    }

    TCapForm& again = Start();
    QApplication::processEvents();
    EXPECT_EQ(Look(again.CAPLB->Font()), chosen);
    EXPECT_EQ(again.CAPLB->Color(), 0x00FFFF);
    // TColor keeps red in the lowest byte, so 0x00FFFF is full red and full green: yellow.
    EXPECT_EQ(again.Panel1->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(again.Tag, 1);
    EXPECT_EQ(again.frameGeometry().height(), height);
    EXPECT_TRUE(m_errors.empty());
}

// Lines of a settings file and the look the list must start with.
struct ListCase {
    const char* name;
    // Whole lines with their CR LF, placed directly below the section header.
    const char* Keys;
    TColor FontColor;
    TColor ListColor;
    // A sum of 1 for bold, 2 for italic, 4 for underline and 8 for strike-out.
    int StyleBits;
    int Size;
};

class ListSettings : public Appearance, public testing::WithParamInterface<ListCase> {};

TEST_P(ListSettings, ApplyToTheListAndPanelAtStartUp) {
    const ListCase& c = GetParam();
    m_dir.Write("ZIPLO.INI", std::string("[Impostazioni generali]\r\n") + c.Keys);
    TCapForm& f = Start();
    const TFont& font = f.CAPLB->Font();
    EXPECT_EQ(font.Color(), c.FontColor);
    EXPECT_EQ(f.CAPLB->Color(), c.ListColor);
    EXPECT_EQ(f.Panel1->palette().color(QPalette::Window), ToQColor(c.ListColor));
    // Adds the four flags up in the file's own encoding, so all styles are checked in one number.
    EXPECT_EQ(font.Bold() + 2 * font.Italic() + 4 * font.Underline() + 8 * font.StrikeOut(),
              c.StyleBits);
    EXPECT_EQ(font.Size(), c.Size);
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    EXPECT_TRUE(m_errors.empty());
}

// Text that is not a number leaves the default: black on white, no style, size 8. "$FF" is read as
// hexadecimal 255, which is clRed, while "0xFF" is not read at all. Style 16 has none of the four
// known bits and -1 has all of them, which gives 15.
INSTANTIATE_TEST_SUITE_P(
    Appearance, ListSettings,
    testing::Values(
        ListCase{"NamedColoursAreNoNumbers", "Colore font=clRed\r\nColore sfondo lista=clRed\r\n",
                 clBlack, clWhite, 0, 8},
        ListCase{"DollarHexIsANumber", "Colore font=$FF\r\nColore sfondo lista=$FF\r\n", clRed,
                 clRed, 0, 8},
        ListCase{"ZeroXIsNoColour", "Colore font=0xFF\r\nColore sfondo lista=0xFF\r\n", clBlack,
                 clWhite, 0, 8},
        ListCase{"DefaultColours", "Colore font=clDefault\r\nColore sfondo lista=clDefault\r\n",
                 clBlack, clWhite, 0, 8},
        ListCase{"StyleBitAboveEightMeansNothing", "Stile font=16\r\n", clBlack, clWhite, 0, 8},
        ListCase{"StyleMinusOneIsAllFour", "Stile font=-1\r\n", clBlack, clWhite, 15, 8},
        ListCase{"SizeWithUnitIsNoNumber", "Dimensione font=12pt\r\n", clBlack, clWhite, 0, 8},
        ListCase{"EmptyFaceKeepsTheFace", "Font=\r\nDimensione font=10\r\n", clBlack, clWhite, 0,
                 10}),
    CaseName{});
} // namespace
