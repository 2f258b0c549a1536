#include "Main.h"

#include "Pictures.h"
#include "SplashForm.h"
#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/ClockFace.h"
#include "platform/ColorDialog.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/FontDialog.h"
#include "platform/Header.h"
#include "platform/RzLabel.h"
#include "platform/Services.h"
#include "settings/FontStyle.h"
#include "settings/IniFile.h"
#include "settings/Numbers.h"
#include "tables/AddressText.h"
#include "tables/Catalogue.h"
#include "tables/Locations.h"
#include "tables/PrefixSearch.h"
#include "tables/ProgramDir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

namespace {
constexpr const char* GeneralSection = "Impostazioni generali";
constexpr const char* StreetModeCaption = "Via/Piazza:";
constexpr const char* LocalityModeCaption = "Localit\xE0:";
constexpr int ColumnCount = 4;

QFont PixelFont(int px) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(px);
    return f;
}

QFrame* MakePanel(QWidget* parent, QFrame::Shadow bevel) {
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(bevel);
    panel->setLineWidth(1);
    SetBackground(panel, clBtnFace);
    return panel;
}

TEdit* MakeDetailField(QWidget* parent, int left, int top, int width) {
    auto* edit = new TEdit(parent);
    edit->setReadOnly(true);
    edit->setFrame(false);
    // Flat: a single-pixel border, so the stacked fields share one line.
    edit->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid black; background: white; color: black; padding: 0 1px; }"));
    edit->setGeometry(left, top, width, 19);
    edit->setToolTip(FromAnsi("Doppio click per copiare negli appunti"));
    return edit;
}

void SetSections(THeader* header, const std::array<const char*, ColumnCount>& captions,
                 const std::array<int, ColumnCount>& widths) {
    header->ClearSections();
    for (int i = 0; i < ColumnCount; ++i) {
        header->AddSection(captions[static_cast<std::size_t>(i)],
                           widths[static_cast<std::size_t>(i)]);
    }
}

// The beginning of a field that reaches past a cell of the given width: a field of millions of
// characters (a table without line ends is one row) is neither converted nor laid out whole.
QString VisiblePart(std::string_view field, const QFontMetrics& metrics, int width) {
    std::size_t n = static_cast<std::size_t>(std::max(width, 0)) + 16;
    while (n < field.size()) {
        QString part = FromAnsi(field.substr(0, n));
        if (metrics.horizontalAdvance(part) > width) {
            return part;
        }
        n *= 2;
    }
    return FromAnsi(field);
}

TWindowState ToWindowState(Qt::WindowStates states) {
    if (states & Qt::WindowMinimized) {
        return TWindowState::wsMinimized;
    }
    if (states & Qt::WindowMaximized) {
        return TWindowState::wsMaximized;
    }
    return TWindowState::wsNormal;
}
} // namespace

// The placement record sees the window's outer bounds, frame included. Under a window manager
// the frame is known only once the window is mapped, and the manager may report it even later:
// the intended outer bounds are kept and given again whenever the frame changes, as long as the
// window still stands where they were last given (so the user's own moves are never undone).
class TCapForm::PlacementAdapter : public PlacementWindow {
public:
    explicit PlacementAdapter(TCapForm& form) : m_form(form) {}

    TWindowState WindowState() const override {
        return m_startMinimised ? TWindowState::wsMinimized : ToWindowState(m_form.windowState());
    }
    void SetWindowState(TWindowState state) override {
        // Under X, new bounds take a minimised window back to normal, and one never shown is
        // mapped there and then (during the splash, as a normal window as often as not). Until
        // it is first shown the window stays normal, takes its bounds, and is minimised last.
        m_startMinimised = state == TWindowState::wsMinimized && !m_form.m_shown;
        switch (state) {
        case TWindowState::wsMinimized:
            m_form.setWindowState(m_startMinimised ? Qt::WindowNoState : Qt::WindowMinimized);
            break;
        case TWindowState::wsMaximized:
            m_form.setWindowState(Qt::WindowMaximized);
            break;
        case TWindowState::wsNormal:
            m_form.setWindowState(Qt::WindowNoState);
            break;
        }
    }
    int Top() const override { return OuterTopLeft().y(); }
    int Left() const override { return OuterTopLeft().x(); }
    int Width() const override { return OuterSize().width(); }
    int Height() const override { return OuterSize().height(); }
    void SetTop(int top) override {
        m_outer.Pos.setY(top);
        Apply();
    }
    void SetLeft(int left) override {
        m_outer.Pos.setX(left);
        Apply();
    }
    void SetWidth(int width) override {
        m_outer.Size.setWidth(ClampOuter(width, true));
        Apply();
    }
    void SetHeight(int height) override {
        m_outer.Size.setHeight(ClampOuter(height, false));
        Apply();
    }

    // What the frame adds to the client area: nothing while it is not known.
    QMargins Frame() const {
        const QWindow* window = m_form.windowHandle();
        const QMargins frame = window ? window->frameMargins() : QMargins();
        // Before the manager has framed the window, some platforms measure a "frame" against
        // the root window and come up with negative sides.
        if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) {
            return {};
        }
        return frame;
    }

    void Reapply() { Apply(); }

    bool StartsMinimised() const { return m_startMinimised; }
    // The window is about to be mapped with the bounds it was given: now it may be minimised.
    void StartMinimised() {
        if (m_startMinimised) {
            m_startMinimised = false;
            m_form.setWindowState(Qt::WindowMinimized);
        }
    }

    // Called on every move, resize and state change of the window.
    void FrameMayHaveChanged() {
        const QMargins frame = Frame();
        // Kept for reading back at shutdown, when a closed window may have lost its frame.
        if (!frame.isNull()) {
            m_seenFrame = frame;
        }
        // Only a normal window has bounds of its own to take; the others wait to be restored.
        if (m_form.windowState() &
            (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
            return;
        }
        if (frame == m_applied) {
            // Same known frame: whatever moved the window (the user, mostly), these are its
            // bounds now. While no frame is known the window is still on its way to them.
            if (!frame.isNull()) {
                m_outer = {m_form.frameGeometry().topLeft(), m_form.frameSize()};
            }
            return;
        }
        // The frame came or changed. Once the window stands where it was put (managers keep the
        // frame's top-left corner and the client size), put it there again with this frame.
        // Until then it is between two steps of the manager's work (a restore, say, resizes
        // before it moves): wait for the next one.
        const QRect client = m_form.geometry();
        const QSize askedClient = m_outer.Size.shrunkBy(m_applied);
        if (client.topLeft() - QPoint(frame.left(), frame.top()) == m_outer.Pos &&
            client.size() == askedClient.expandedTo(m_form.minimumSize())) {
            Apply();
        }
    }

private:
    // The window's own bounds once it stands in the frame it was given; before that (not yet
    // shown, or minimised when the frame came) the bounds it is to take.
    bool Placed() const { return m_form.m_shown && m_seenFrame == m_applied; }
    QPoint OuterTopLeft() const {
        return Placed() ? m_form.frameGeometry().topLeft() : m_outer.Pos;
    }
    // Sizes come from frameSize(): at a position near the ends of the int range the frame
    // rectangle's right or bottom edge overflows, and width() taken from it would too.
    QSize OuterSize() const { return Placed() ? m_form.frameSize() : m_outer.Size; }

    void Apply() {
        m_applied = Frame();
        if (!m_applied.isNull()) {
            m_seenFrame = m_applied;
        }
        m_form.ApplyMinimumTrackingSize();
        const QSize client = m_outer.Size.shrunkBy(m_applied);
        m_form.resize(client);
        // A hidden window keeps the same position as its own, or showing it would give the
        // window system the client's position instead.
        QWindow* window = m_form.windowHandle();
        if (!window || !m_form.isVisible()) {
            m_form.move(m_outer.Pos);
        }
        if (!window) {
            return;
        }
        const QSize size = client.expandedTo(m_form.minimumSize());
        if (m_applied.isNull()) {
            // The frame's top-left corner is asked for, so the manager draws the frame there
            // whatever size it turns out to have.
            window->resize(size);
            window->setFramePosition(m_outer.Pos);
            return;
        }
        // With the frame known, the client's own place is asked for. Asking for the frame's
        // corner would have Qt take that corner for the client's place until the manager
        // answers (and a move handled meanwhile would put the window there in Qt's eyes), and
        // would switch the window's gravity between two requests the manager may read together.
        // The place is clamped far beyond any screen, so that a record at the ends of the int
        // range overflows no rectangle edge.
        const auto clientAt = [](int outer, int frame) {
            return static_cast<int>(
                std::clamp<qint64>(qint64{outer} + frame, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        };
        window->setGeometry(QRect(QPoint(clientAt(m_outer.Pos.x(), m_applied.left()),
                                         clientAt(m_outer.Pos.y(), m_applied.top())),
                                  size));
    }

    // The system's own limits: no window larger than the whole desktop, and none below zero
    // (a garbled record must not ask for a window of millions of pixels, nor overflow the
    // frame arithmetic on its way to the minimum tracking size).
    int ClampOuter(int value, bool horizontal) const {
        int limit = 16384;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect desk = screen->virtualGeometry();
            limit = std::max(horizontal ? desk.width() : desk.height(), 1) + 64;
        }
        return std::clamp(value, 0, limit);
    }

    TCapForm& m_form;
    // Position and size kept apart: a QRect's edges overflow at positions near the ends of the
    // int range, which a stored record may hold.
    struct {
        QPoint Pos;
        QSize Size;
    } m_outer{{64, 173}, {TCapForm::DesignedWidth, TCapForm::DesignedHeight}};
    QMargins m_applied;
    QMargins m_seenFrame;
    bool m_startMinimised = false;
};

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
    delete m_placement;
}

PlacementWindow& TCapForm::Placement() {
    return *m_placement;
}

void TCapForm::BuildLayout() {
    setWindowTitle(QStringLiteral("ZIPLO"));
    setWindowIcon(ProgramIcon());
    const QFont windowFont = PixelFont(11);
    setFont(windowFont);
    resize(DesignedWidth, DesignedHeight);
    move(64, 173);
    ApplyMinimumTrackingSize();

    auto* client = new QWidget(this);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    setCentralWidget(client);

    Panel2 = MakePanel(client, QFrame::Raised);
    Panel2->setFixedHeight(114);
    clientLayout->addWidget(Panel2);

    Logo = new TImage(Panel2);
    Logo->setPixmap(SmallLogo());
    Logo->setGeometry(5, 5, 32, 19);
    Logo->setToolTip(FromAnsi("Norva ZELPA info"));

    RzLabel1 = new TRzLabel(Panel2);
    RzLabel1->setFont(PixelFont(16));
    RzLabel1->SetCaption("Norva");
    RzLabel1->SetFontColor(clBlack);
    RzLabel1->SetColor(clBtnFace);
    RzLabel1->setGeometry(41, 5, 43, 20);
    RzLabel1->Tag = 2;

    dummy = new TMemo(Panel2);
    dummy->setGeometry(17, 30, 54, 22);
    dummy->AddLine("dummy");
    dummy->setVisible(false);

    C1 = new TLabel(Panel2, RowCountText(0), 51, 62, PixelFont(11), clBlack);
    Label6 = new TLabel(Panel2, "Localit\xE0", 46, 81, windowFont, clWindowText, TLabel::RightEdge);
    Label7 = new TLabel(Panel2, "o via", 46, 93, windowFont, clWindowText, TLabel::RightEdge);

    Ed1 = new TEdit(Panel2);
    Ed1->setFont(PixelFont(13));
    Ed1->setGeometry(50, 81, 189, 24);

    Label1 = new TLabel(Panel2, "Elenco", 249, 87, PixelFont(11), clBlack);

    CB1 = new QComboBox(Panel2);
    CB1->setEditable(false);
    CB1->setFont(PixelFont(11));
    CB1->setMaxVisibleItems(12);
    // Styles that pop a non-editable box up as a menu (Fusion) ignore the count and drop all 28
    // down at once, past the window's bottom edge: a scrolling list keeps it.
    CB1->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    CB1->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CB1->setGeometry(286, 81, 174, 21);
    for (int i = 0; i < TableCount; ++i) {
        CB1->addItem(FromAnsi(TableCatalogue(i)->Caption));
    }
    CB1->setCurrentIndex(-1);

    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setGeometry(462, 79, 25, 25);
    SpeedButton1->setIcon(GrowShrinkGlyph());
    SpeedButton1->setIconSize(QSize(20, 20));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);

    Panel3 = MakePanel(Panel2, QFrame::Sunken);
    Panel3->setGeometry(130, 5, 357, 67);

    const QFont detailFont = PixelFont(11);
    Label2 =
        new TLabel(Panel3, LocalityModeCaption, 65, 10, detailFont, clWhite, TLabel::RightEdge);
    Label3 = new TLabel(Panel3, "CAP:", 65, 28, detailFont, clWhite, TLabel::RightEdge);
    Label4 = new TLabel(Panel3, "Provincia:", 65, 45, detailFont, clWhite, TLabel::RightEdge);
    l0 = MakeDetailField(Panel3, 73, 6, 278);
    l1 = MakeDetailField(Panel3, 73, 24, 49);
    l2 = MakeDetailField(Panel3, 73, 42, 100);

    SB2 = new QToolButton(Panel3);
    SB2->setGeometry(326, 36, 25, 25);
    SB2->setIcon(CopyGlyph());
    SB2->setIconSize(QSize(16, 16));
    SB2->setToolTip(FromAnsi("Copia negli appunti"));
    SB2->setFocusPolicy(Qt::NoFocus);
    SB2->setEnabled(false);

    Panel1 = new QWidget(client);
    // Panel1 takes whatever is left below Panel2, down to nothing (its contents are clipped).
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* listLayout = new QVBoxLayout(Panel1);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    clientLayout->addWidget(Panel1, 1);

    Header1 = new THeader(Panel1);
    Header1->setFixedHeight(25);
    Header1->setFont(windowFont);
    SetSections(Header1, {"Localit\xE0", "CAP", "Prov.", "Note"}, {96, 29, 85, 31});
    listLayout->addWidget(Header1);

    CAPLB = new TListBox(Panel1);
    listLayout->addWidget(CAPLB, 1);
    // Until the settings are applied the list shows its parent's colour.
    CAPLB->SetColor(clWindow);
    SetBackground(Panel1, clWindow);

    File1 = menuBar()->addMenu(QStringLiteral("File"));
    Esci1 = File1->addAction(QStringLiteral("Esci"));
    About1 = menuBar()->addMenu(QStringLiteral("Note"));
    InformazionisuZIPLO1 = About1->addAction(QStringLiteral("Informazioni su ZIPLO"));
    NotesullusodelCAP1 = About1->addAction(QStringLiteral("Note sull'uso del C.A.P."));
    Note1 = About1->addAction(QStringLiteral("Note"));

    PopupMenu1 = new QMenu(this);
    Font1 = PopupMenu1->addAction(QStringLiteral("Font"));
    Coloresfondo1 = PopupMenu1->addAction(QStringLiteral("Colore sfondo"));
    CAPLB->setContextMenuPolicy(Qt::CustomContextMenu);

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);

    FontDialog1 = new TFontDialog(this);
    FontDialog1->MinFontSize = 0;
    FontDialog1->MaxFontSize = 10;
    ColorDialog1 = new TColorDialog(this);

    setTabOrder(CAPLB, Ed1);
    setTabOrder(Ed1, CB1);
    setTabOrder(CB1, l0);
    setTabOrder(l0, l1);
    setTabOrder(l1, l2);
    Ed1->setFocus();
}

void TCapForm::BindEvents() {
    Ed1->OnChange = Guarded([this] { Ed1Change(); });
    connect(CB1, &QComboBox::activated, this, Guarded([this] { CB1Change(); }));
    CAPLB->OnDrawItem = [this](ListCanvas& canvas, int index, const QRect& rect, bool selected) {
        CAPLBDrawItem(canvas, index, rect, selected);
    };
    Header1->OnSized = [this](int section, int width) {
        RunGuarded([&] { Header1Sized(section, width); });
    };
    CAPLB->OnClick = Guarded([this] { CAPLBClick(); });
    l0->OnChange = Guarded([this] { l0Change(); });
    l0->OnDblClick = Guarded([this] { l0DblClick(); });
    l1->OnDblClick = Guarded([this] { l1DblClick(); });
    l2->OnDblClick = Guarded([this] { l2DblClick(); });
    connect(SB2, &QToolButton::clicked, this, Guarded([this] { SB2Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(Font1, &QAction::triggered, this, Guarded([this] { Font1Click(); }));
    FontDialog1->OnApply = [this](QWidget* wnd) { RunGuarded([&] { FontDialog1Apply(wnd); }); };
    connect(Coloresfondo1, &QAction::triggered, this, Guarded([this] { Coloresfondo1Click(); }));
    connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));
    connect(Esci1, &QAction::triggered, this, Guarded([this] { Esci1Click(); }));
    connect(InformazionisuZIPLO1, &QAction::triggered, this,
            Guarded([this] { InformazionisuZIPLO1Click(); }));
    Logo->OnClick = Guarded([this] { LogoClick(); });
    connect(NotesullusodelCAP1, &QAction::triggered, this,
            Guarded([this] { NotesullusodelCAP1Click(); }));
    connect(Note1, &QAction::triggered, this, Guarded([this] { Note1Click(); }));
    connect(CAPLB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(CAPLB->mapToGlobal(pos)); });
}

// The frame may not be dragged, nor the program size the window, below 500 by 135 outer pixels.
void TCapForm::ApplyMinimumTrackingSize() {
    const QMargins frame = m_placement->Frame();
    setMinimumSize(std::max(0, MinTrackWidth - frame.left() - frame.right()),
                   std::max(0, MinTrackHeight - frame.top() - frame.bottom()));
}

void TCapForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown) {
        return;
    }
    m_shown = true;
    // The window exists on the screen only now: give it its bounds again, as the outer bounds
    // of whatever frame is already known.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        m_placement->Reapply();
    }
    // Showing still hands the window system the widget's geometry before mapping; the native
    // window's own show event comes after that and just before the mapping.
    if (m_placement->StartsMinimised()) {
        if (QWindow* window = windowHandle()) {
            window->installEventFilter(this);
        } else {
            m_placement->StartMinimised();
        }
    }
}

bool TCapForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Show) {
        watched->removeEventFilter(this);
        m_placement->StartMinimised();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TCapForm::event(QEvent* event) {
    const bool result = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (m_shown) {
            m_placement->FrameMayHaveChanged();
        }
        break;
    default:
        break;
    }
    return result;
}

void TCapForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // Notes windows left open do not keep the program running.
    TApplication::EndRun();
}

void TCapForm::FormCreate() {
    std::unique_ptr<TSplashForm> splash(new TSplashForm(this));
    splash->show();
    splash->PaintNow();
    splash->L1->SetCaption("Caricamento tabella...");
    splash->L2->SetText(std::string(1, static_cast<char>(FirstClockCode)));
    splash->Panel1->repaint();

    LoadINISettings();
    ResetColumnWidths();
    LoadDefaultTable();
    l0->SetText(FDrawnRow.Place);

    for (int step = 1; step <= 11; ++step) {
        splash->L2->SetText(std::string(1, static_cast<char>(FirstClockCode + step)));
        splash->L2->repaint();
        WaitMilliseconds(40);
    }
    FSavedFont = &CAPLB->Font();
    splash->hide();
    // Hidden but kept (the main window owns it): a request to close it that is still on its way
    // reaches it once the main loop runs, instead of vanishing with its window.
    splash.release();
}

void TCapForm::FormDestroy() {
    SaveFormPlacement(Placement(), "Generale", "Posizione");
    SaveINISettings();
}

void TCapForm::LoadINISettings() {
    {
        const TIniFile ini(SettingsFilePath(SettingsAccess::Read));
        Tag = ini.ReadInteger(GeneralSection, "Tag", 0);
        TFont& font = CAPLB->Font();
        font.SetName(ini.ReadString(GeneralSection, "Font", ""));
        font.SetSize(ini.ReadInteger(GeneralSection, "Dimensione font", 8));
        FontStyleSet style{font.Bold(), font.Italic(), font.Underline(), font.StrikeOut()};
        ApplyFontStyleBits(ini.ReadInteger(GeneralSection, "Stile font", 0), style);
        font.SetStyle(style.Bold, style.Italic, style.Underline, style.StrikeOut);

        const std::string fontColor = ini.ReadString(GeneralSection, "Colore font", "clDefault");
        font.SetColor(fontColor == "clDefault" ? clBlack : ColorFromText(fontColor, clBlack));
        const std::string listColor =
            ini.ReadString(GeneralSection, "Colore sfondo lista", "clDefault");
        CAPLB->SetColor(listColor == "clDefault" ? clWhite : ColorFromText(listColor, clWhite));
        SetBackground(Panel1, CAPLB->Color());
    }
    LoadFormPlacement(Placement(), "Generale", "Posizione", 1);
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
    ini.WriteString(GeneralSection, "Colore font", std::to_string(ColorToRGB(font.Color())));
    ini.WriteString(GeneralSection, "Colore sfondo lista",
                    std::to_string(ColorToRGB(CAPLB->Color())));
}

void TCapForm::LoadDefaultTable() {
    std::error_code ec;
    // A user's own localita.txt takes the place of the bundled one.
    const std::string table =
        UserTablePath("localita.txt").value_or(GetProgramDir() + "localita.txt");
    if (std::filesystem::is_regular_file(table, ec)) {
        CB1->setCurrentIndex(0);
        CAPLB->LoadFromFile(table);
    }
    C1->SetCaption(RowCountText(CAPLB->Count()));
}

void TCapForm::ResetColumnWidths() {
    Header1->SetSectionWidth(0, 300);
    Header1->SetSectionWidth(1, 50);
    Header1->SetSectionWidth(2, 70);
    Header1->SetSectionWidth(3, CAPLB->width() - 420);
}

void TCapForm::Ed1Change() {
    const std::string text = Ed1->Text();
    if (!text.empty()) {
        const int row = CAPLB->SelectString(text.substr(0, SearchTextLimit));
        if (row >= 0) {
            CAPLB->SetTopIndex(row);
        }
    } else {
        CAPLB->SetItemIndex(-1);
        CAPLB->SetTopIndex(0);
    }
}

void TCapForm::CB1Change() {
    const int index = CB1->currentIndex();
    const auto entry = TableCatalogue(index);
    if (!entry) {
        return;
    }
    CAPLB->Clear();
    CAPLB->LoadFromFile(TablePathFor(entry->FileName));
    C1->SetCaption(RowCountText(CAPLB->Count()));
    CAPLB->SetItemIndex(-1);
    l0->SetText("");
    l1->SetText("");
    l2->SetText("");
    Ed1->SetText("");
    if (index == 0) {
        SetSections(Header1, {"Localit\xE0", "CAP", "Prov.", "Prefisso tel."}, {0, 0, 0, 0});
        Label2->SetCaption(LocalityModeCaption);
    } else {
        SetSections(Header1, {"Via/Piazza", "CAP", "Prov.", "Note"}, {0, 0, 0, 0});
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
    FDrawnRow.Place.assign(fields.Place);
    FDrawnRow.Cap.assign(fields.Cap);
    FDrawnRow.Prov.assign(fields.Prov);
    FDrawnRow.Extra.assign(fields.Extra);
    if (selected) {
        l0->SetText(FDrawnRow.Place);
        l1->SetText(FDrawnRow.Cap);
        l2->SetText(FDrawnRow.Prov);
    }

    const std::array<std::string_view, ColumnCount> texts{fields.Place, fields.Cap, fields.Prov,
                                                          fields.Extra};
    const QFontMetrics metrics(p.font());
    const int lineHeight = metrics.height();
    const int textTop = rect.top() + (rect.height() - lineHeight) / 2;
    const QPen silver(ToQColor(clSilver));
    int left = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        const int right = left + Header1->SectionWidth(column);
        if (right > left) {
            const QRect cell(left, rect.top(), right - left, rect.height());
            p.fillRect(cell, canvas.Brush);
            p.save();
            p.setClipRect(cell);
            p.setPen(canvas.TextColor);
            p.drawText(left + 3, textTop + metrics.ascent(),
                       VisiblePart(texts[static_cast<std::size_t>(column)], metrics, right - left));
            p.restore();
        }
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
    close();
}
