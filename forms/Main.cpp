/*
 * Carries the lookup window from start-up to shutdown and turns typed text or a chosen table into
 * a selected row with its details. Painting links the two: Ed1Change and CB1Change set or clear
 * the selection, and CAPLBDrawItem copies each painted row into FDrawnRow and, for the selected
 * one, fills l0, l1 and l2. SB2Click composes its address from those boxes, not from the list. The
 * CAPs in m_placeCaps belong to the rows now in CAPLB, so they are cleared and loaded again
 * whenever the table changes.
 */
#include "Main.h"

#include "AddressCheck.h"
#include "MainColumns.h"
#include "MainPlacement.h"
#include "SplashForm.h"
#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/ClockFace.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/Header.h"
#include "platform/RzLabel.h"
#include "platform/Services.h"
#include "program/Locations.h"
#include "program/ProgramDir.h"
#include "settings/FontStyle.h"
#include "settings/IniFile.h"
#include "settings/Numbers.h"
#include "tables/AddressText.h"
#include "tables/Catalogue.h"
#include "tables/PrefixSearch.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

using MainColumns::ColumnCount;
using MainColumns::LocalityColumns;
using MainColumns::LocalityModeCaption;
using MainColumns::SetCaptions;
using MainColumns::SetSections;
using MainColumns::StreetColumns;
using MainColumns::StreetModeCaption;

namespace {
constexpr const char* GeneralSection = "Impostazioni generali";

// The beginning of a field that reaches past a cell of the given width: a field of millions of
// characters (a table without line ends is one row) is neither converted nor laid out whole.
QString VisiblePart(std::string_view field, const QFontMetrics& metrics, int width) {
    // First guess of one byte per pixel plus 16: a 50-pixel cell starts at 66 bytes, and a field
    // no longer than that is converted whole. A negative width counts as 0.
    std::size_t n = static_cast<std::size_t>(std::max(width, 0)) + 16;
    while (n < field.size()) {
        QString part = FromAnsi(field.substr(0, n));
        if (metrics.horizontalAdvance(part) > width) {
            return part;
        }
        // Doubling (66, 132, 264...) keeps all the trial conversions together under twice the
        // length of the last one.
        n *= 2;
    }
    return FromAnsi(field);
}
} // namespace

TCapForm::TCapForm(QWidget* parent)
    : QMainWindow(parent), m_placement(new PlacementAdapter(*this)) {
    BuildLayout();
    BindEvents();
    RunGuarded([this] { FormCreate(); });
    Timer1->start();
}

TCapForm::~TCapForm() {
    if (!m_destroyed) {
        m_destroyed = true;
        RunGuarded([this] { FormDestroy(); });
    }
    // Deleted after FormDestroy, which still needs the window's placement.
    delete m_placement;
}

// Nothing is saved here: the destructor does that through FormDestroy.
void TCapForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // Notes windows left open do not keep the program running.
    TApplication::EndRun();
}

void TCapForm::FormCreate() {
    // Owned by the pointer while loading, so an exception from a load below also removes the
    // splash window.
    std::unique_ptr<TSplashForm> splash(new TSplashForm(this));
    splash->show();
    splash->PaintNow();
    splash->L1->SetCaption("Caricamento tabella...");
    splash->L2->SetText(std::string(1, static_cast<char>(FirstClockCode)));
    splash->Panel1->repaint();

    LoadINISettings();
    // The last column depends on the list's width, so this follows LoadINISettings, which may
    // resize the window.
    ResetColumnWidths();
    LoadDefaultTable();
    l0->SetText(FDrawnRow.Place);

    // Eleven steps of 40 ms, about 440 ms in all; with the face shown before loading they make
    // twelve consecutive codes.
    for (int step = 1; step <= 11; ++step) {
        splash->L2->SetText(std::string(1, static_cast<char>(FirstClockCode + step)));
        splash->L2->repaint();
        WaitMilliseconds(40);
    }
    // Reached only when the loads above did not throw. It points at the list's live font, not at a
    // copy.
    FSavedFont = &CAPLB->Font();
    splash->hide();
    // Hidden but kept (the main window owns it): a request to close it that is still on its way
    // reaches it once the main loop runs, instead of vanishing with its window.
    splash.release();
}

void TCapForm::FormDestroy() {
    // Section and key must match those LoadINISettings passes to LoadFormPlacement.
    SaveFormPlacement(Placement(), "Generale", "Posizione");
    SaveINISettings();
}

void TCapForm::LoadINISettings() {
    {
        // The enclosing block ends this object's life before the placement is read.
        const TIniFile ini(SettingsFilePath(SettingsAccess::Read));
        Tag = ini.ReadInteger(GeneralSection, "Tag", 0);
        TFont& font = CAPLB->Font();
        font.SetName(ini.ReadString(GeneralSection, "Font", ""));
        font.SetSize(ini.ReadInteger(GeneralSection, "Dimensione font", 8));
        // The stored bits are applied on top of the style the list's font already has.
        FontStyleSet style{font.Bold(), font.Italic(), font.Underline(), font.StrikeOut()};
        ApplyFontStyleBits(ini.ReadInteger(GeneralSection, "Stile font", 0), style);
        font.SetStyle(style.Bold, style.Italic, style.Underline, style.StrikeOut);

        const std::string fontColor = ini.ReadString(GeneralSection, "Colore font", "clDefault");
        // "clDefault" stands for black text here and for a white list below; the same colours
        // serve as fallbacks for ColorFromText.
        font.SetColor(fontColor == "clDefault" ? clBlack : ColorFromText(fontColor, clBlack));
        const std::string listColor =
            ini.ReadString(GeneralSection, "Colore sfondo lista", "clDefault");
        CAPLB->SetColor(listColor == "clDefault" ? clWhite : ColorFromText(listColor, clWhite));
        SetBackground(Panel1, CAPLB->Color());
    }
    LoadFormPlacement(Placement(), "Generale", "Posizione", PlacementPart::PositionAndSize);
}

void TCapForm::SaveINISettings() {
    TIniFile ini(SettingsFilePath(SettingsAccess::Write));
    const TFont& font = CAPLB->Font();
    ini.WriteInteger(GeneralSection, "Tag", Tag);
    ini.WriteString(GeneralSection, "Font", font.Name());
    ini.WriteInteger(GeneralSection, "Dimensione font", font.Size());
    ini.WriteInteger(
        GeneralSection, "Stile font",
        FontStyleToBits({font.Bold(), font.Italic(), font.Underline(), font.StrikeOut()}));
    // Colours are saved as resolved decimal numbers, so a white list is written as 16777215 and
    // "clDefault" is not written back.
    ini.WriteString(GeneralSection, "Colore font", std::to_string(ColorToRGB(font.Color())));
    ini.WriteString(GeneralSection, "Colore sfondo lista",
                    std::to_string(ColorToRGB(CAPLB->Color())));
}

void TCapForm::LoadDefaultTable() {
    std::error_code ec;
    // A user's own localita.txt takes the place of the bundled one.
    const std::string table = TablePathFor("localita.txt", GetProgramDir());
    // The error_code overload makes a failed file query count as no table instead of throwing; the
    // list then stays as it is.
    if (std::filesystem::is_regular_file(table, ec)) {
        CB1->setCurrentIndex(0);
        CAPLB->LoadFromFile(table);
        LoadPlaceCaps(true);
        // The captions a switch to this table sets: its fourth field is no note but the
        // telephone prefix.
        SetCaptions(Header1, LocalityColumns);
    }
    C1->SetCaption(RowCountText(CAPLB->Count()));
}

void TCapForm::LoadPlaceCaps(bool localityList) {
    // Cleared first, so that each early return below leaves no CAPs of an earlier list behind.
    m_placeCaps.Clear();
    std::error_code ec;
    const std::string table = TablePathFor(ComuniCapTable, GetProgramDir());
    if (!localityList || !std::filesystem::is_regular_file(table, ec)) {
        return;
    }
    // Without the table (or with one that cannot be read) a row is found by the CAP it shows.
    RowStore caps;
    // Read into a local store, so a failure halfway leaves m_placeCaps empty rather than partly
    // filled.
    try {
        caps.LoadFromFile(table);
    } catch (const std::exception&) {
        return;
    }
    // Matches against the rows already in CAPLB, so the list must be loaded before this method is
    // called.
    m_placeCaps.Load(CAPLB->Items(), std::move(caps));
}

void TCapForm::ResetColumnWidths() {
    Header1->SetSectionWidth(0, 300);
    Header1->SetSectionWidth(1, 50);
    Header1->SetSectionWidth(2, 70);
    // 420 is the sum of the three fixed widths (300 + 50 + 70); a list 500 pixels wide leaves 80
    // for the last column.
    Header1->SetSectionWidth(3, CAPLB->width() - 420);
}

void TCapForm::Ed1Change() {
    const std::string text = Ed1->Text();
    if (!text.empty()) {
        // Without a match the present selection and scroll position stay.
        const auto row = FindRowByNameOrCap(CAPLB->Items(), text, m_placeCaps);
        if (row) {
            CAPLB->SetItemIndex(static_cast<int>(*row));
            // Scrolling the row into view gets it painted, and painting the selected row is what
            // fills the detail boxes.
            CAPLB->SetTopIndex(static_cast<int>(*row));
        }
    } else {
        CAPLB->SetItemIndex(-1);
        CAPLB->SetTopIndex(0);
    }
}

void TCapForm::CB1Change() {
    const int index = CB1->currentIndex();
    const auto entry = TableCatalogue(index);
    // An index without a catalogue entry leaves the current list untouched.
    if (!entry) {
        return;
    }
    // Rows and CAPs are both emptied before loading, so a load that throws cannot leave CAPs tied
    // to rows that are gone.
    CAPLB->Clear();
    m_placeCaps.Clear();
    CAPLB->LoadFromFile(TablePathFor(entry->FileName));
    LoadPlaceCaps(index == 0);
    C1->SetCaption(RowCountText(CAPLB->Count()));
    CAPLB->SetItemIndex(-1);
    l0->SetText("");
    l1->SetText("");
    l2->SetText("");
    Ed1->SetText("");
    if (index == 0) {
        // The zero widths are provisional: ResetColumnWidths below sets the real ones.
        SetSections(Header1, LocalityColumns, {0, 0, 0, 0});
        // More than a label: SB2Click compares this caption to choose between street and locality
        // addresses.
        Label2->SetCaption(LocalityModeCaption);
    } else {
        SetSections(Header1, StreetColumns, {0, 0, 0, 0});
        Label2->SetCaption(StreetModeCaption);
    }
    Label3->SetCaption("CAP:");
    Label4->SetCaption("Provincia:");
    ResetColumnWidths();
    CAPLB->RepaintNow();
}

void TCapForm::CAPLBDrawItem(ListCanvas& canvas, int index, const QRect& rect, bool selected) {
    QPainter& p = canvas.Painter;
    p.fillRect(rect, canvas.Brush);
    const std::string_view line = CAPLB->Items().Row(static_cast<std::size_t>(index));
    const RowFieldViews fields = SplitRowView(line);
    // The fields are views into the list's row, so they are copied here to outlive the painting.
    // This happens for every painted row, selected or not.
    FDrawnRow.Place.assign(fields.Place);
    FDrawnRow.Cap.assign(fields.Cap);
    FDrawnRow.Prov.assign(fields.Prov);
    FDrawnRow.Extra.assign(fields.Extra);
    if (selected) {
        l0->SetText(FDrawnRow.Place);
        l1->SetText(FDrawnRow.Cap);
        l2->SetText(FDrawnRow.Prov);
    }

    const RowColumnViews texts = InColumnOrder(fields);
    const QFontMetrics metrics(p.font());
    const int lineHeight = metrics.height();
    // Centres the line: a 20-pixel row with 14-pixel text starts 3 pixels down. drawText takes a
    // baseline, hence the ascent added below.
    const int textTop = rect.top() + (rect.height() - lineHeight) / 2;
    const QPen silver(ToQColor(clSilver));
    int left = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        const int right = left + Header1->SectionWidth(column);
        // A column dragged to no width gets neither text nor top line, though its divider is still
        // drawn.
        if (right > left) {
            const QRect cell(left, rect.top(), right - left, rect.height());
            p.fillRect(cell, canvas.Brush);
            // Saving and restoring confines the clip to this cell, so long text cannot run into
            // the next column and the lines below are drawn unclipped.
            p.save();
            p.setClipRect(cell);
            p.setPen(canvas.TextColor);
            p.drawText(left + 3, textTop + metrics.ascent(),
                       VisiblePart(texts[static_cast<std::size_t>(column)], metrics, right - left));
            p.restore();
        }
        // With widths 300, 50 and 70 the dividers fall at x = -1, 299, 349 and 419; the first lies
        // outside the list.
        p.setPen(silver);
        // Lines leave out their end point: the divider covers top+1 to bottom, the top line
        // stops short of the right edge.
        p.drawLine(left - 1, rect.top() + 1, left - 1, rect.top() + rect.height());
        if (right > left) {
            p.drawLine(left, rect.top(), right - 1, rect.top());
        }
        left = right;
    }
}

void TCapForm::Header1Sized(int section, int width) {
    // Stored before the repaint, because CAPLBDrawItem reads its column widths from the header.
    Header1->SetSectionWidth(section, width);
    CAPLB->RepaintNow();
}

void TCapForm::CAPLBClick() {
    l0->SetText(FDrawnRow.Place);
    l1->SetText(FDrawnRow.Cap);
    l2->SetText(FDrawnRow.Prov);
}

void TCapForm::l0Change() {
    SB2->setEnabled(!l0->Text().empty());
}

void TCapForm::l0DblClick() {
    // A place name can have several words, while a double click in a Qt line edit selects just
    // one.
    l0->selectAll();
    l0->CopySelection();
    Beep();
}

void TCapForm::l1DblClick() {
    l1->CopySelection();
    Beep();
}

void TCapForm::l2DblClick() {
    l2->CopySelection();
    Beep();
}

void TCapForm::SB2Click() {
    // Emptied first, since CopyAll takes everything in the memo, including lines of an earlier
    // copy.
    dummy->ClearLines();
    const ListMode mode =
        Label2->Caption() == StreetModeCaption ? ListMode::Street : ListMode::Locality;
    for (const std::string& line : ComposeAddressLines(mode, l0->Text(), l1->Text(), l2->Text())) {
        dummy->AddLine(line);
    }
    dummy->CopyAll();
    Beep();
}

void TCapForm::Timer1Timer() {
    // Step by step: raised, flat, recessed, flat; a Tag outside 1 to 4 stops the cycle.
    struct Step {
        int Next;
        TTextStyle Style;
    };
    // Entry Tag - 1 holds the style to apply now and the Tag for the next tick: Tag 2 applies
    // tsRaised and stores 3, Tag 4 applies tsRecessed and goes back to 1.
    static constexpr std::array<Step, 4> Cycle{{{2, TTextStyle::tsNone},
                                                {3, TTextStyle::tsRaised},
                                                {4, TTextStyle::tsNone},
                                                {1, TTextStyle::tsRecessed}}};
    const int tag = RzLabel1->Tag;
    if (tag < 1 || tag > static_cast<int>(Cycle.size())) {
        return;
    }
    const Step& step = Cycle[static_cast<std::size_t>(tag - 1)];
    RzLabel1->Tag = step.Next;
    RzLabel1->SetTextStyle(step.Style);
}

void TCapForm::Esci1Click() {
    // Goes through closeEvent, so the menu ends the program the same way as closing the window
    // does.
    close();
}
