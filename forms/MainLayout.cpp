// The main window's layout, built as the window is created, and its event bindings.
#include "Main.h"
#include "MainColumns.h"
#include "Pictures.h"
#include "platform/AnsiText.h"
#include "platform/ColorDialog.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/FontDialog.h"
#include "platform/Header.h"
#include "platform/RzLabel.h"
#include "program/Locations.h"
#include "tables/Catalogue.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using MainColumns::ColumnCount;
using MainColumns::LocalityModeCaption;
using MainColumns::SetSections;

namespace {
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
} // namespace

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

    BuildSearchPanel(clientLayout, windowFont);
    BuildDetailPanel();
    BuildList(clientLayout, windowFont);
    BuildMenus();
    BuildHelpers();
    SetTabOrder();
}

// The top panel: the logo, the row count, the search box, the chooser of lists and the button
// that grows or shrinks the window.
void TCapForm::BuildSearchPanel(QVBoxLayout* clientLayout, const QFont& windowFont) {
    Panel2 = MakePanel(clientLayout->parentWidget(), QFrame::Raised);
    Panel2->setFixedHeight(114);
    clientLayout->addWidget(Panel2);

    Logo = new TImage(Panel2);
    Logo->setPixmap(SmallLogo());
    Logo->setGeometry(5, 5, 32, 19);
    Logo->setToolTip(FromAnsi("Norva ZELPA info"));
    Logo->setAccessibleName(Logo->toolTip());

    RzLabel1 = new TRzLabel(Panel2);
    RzLabel1->setFont(PixelFont(16));
    RzLabel1->SetCaption("Norva");
    RzLabel1->SetFontColor(clBlack);
    RzLabel1->SetColor(clBtnFace);
    RzLabel1->setGeometry(41, 5, 43, 20);
    RzLabel1->Tag = 2;

    dummy = new TMemo(Panel2);
    dummy->AddLine("dummy");

    C1 = new TLabel(Panel2, RowCountText(0), 51, 62, PixelFont(11), clBlack);
    Label6 = new TLabel(Panel2, "Localit\xE0", 46, 81, windowFont, clWindowText, TLabel::RightEdge);
    Label7 = new TLabel(Panel2, "o via", 46, 93, windowFont, clWindowText, TLabel::RightEdge);

    Ed1 = new TEdit(Panel2);
    Ed1->setFont(PixelFont(13));
    Ed1->setGeometry(50, 81, 189, 24);
    // Two labels on screen, one name for a screen reader.
    Label6->setBuddy(Ed1);
    Label7->setBuddy(Ed1);
    Ed1->setAccessibleName(FromAnsi(Label6->Caption() + " " + Label7->Caption()));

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
    Label1->Names(CB1);

    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setGeometry(462, 79, 25, 25);
    SpeedButton1->setIcon(GrowShrinkGlyph());
    SpeedButton1->setIconSize(QSize(20, 20));
    // Reached with Tab; a click leaves the keyboard where it was.
    SpeedButton1->setFocusPolicy(Qt::TabFocus);
    SpeedButton1->setAccessibleName(FromAnsi("Espandi o riduci la finestra"));
}

// The found row's details inside the top panel: locality or street, CAP, province, and the copy
// button.
void TCapForm::BuildDetailPanel() {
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
    Label2->Names(l0);
    Label3->Names(l1);
    Label4->Names(l2);

    SB2 = new QToolButton(Panel3);
    SB2->setGeometry(326, 36, 25, 25);
    SB2->setIcon(CopyGlyph());
    SB2->setIconSize(QSize(16, 16));
    SB2->setToolTip(FromAnsi("Copia negli appunti"));
    SB2->setFocusPolicy(Qt::TabFocus);
    SB2->setAccessibleName(SB2->toolTip());
    SB2->setEnabled(false);
}

// Below the top panel: the list's header and the list itself.
void TCapForm::BuildList(QVBoxLayout* clientLayout, const QFont& windowFont) {
    Panel1 = new QWidget(clientLayout->parentWidget());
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
    CAPLB->SetHeader(Header1);
    CAPLB->setAccessibleName(FromAnsi("Voci"));
    listLayout->addWidget(CAPLB, 1);
    // Until the settings are applied the list shows its parent's colour.
    CAPLB->SetColor(clWindow);
    SetBackground(Panel1, clWindow);
}

// The menu bar and the list's context menu.
void TCapForm::BuildMenus() {
    File1 = menuBar()->addMenu(QStringLiteral("File"));
    Controllaunelenco1 = File1->addAction(QStringLiteral("&Controlla un elenco..."));
    File1->addSeparator();
    Esci1 = File1->addAction(QStringLiteral("Esci"));
    About1 = menuBar()->addMenu(QStringLiteral("Note"));
    InformazionisuZIPLO1 = About1->addAction(QStringLiteral("Informazioni su ZIPLO"));
    NotesullusodelCAP1 = About1->addAction(QStringLiteral("Note sull'uso del C.A.P."));
    Note1 = About1->addAction(QStringLiteral("Note"));

    PopupMenu1 = new QMenu(this);
    Font1 = PopupMenu1->addAction(QStringLiteral("Font"));
    Coloresfondo1 = PopupMenu1->addAction(QStringLiteral("Colore sfondo"));
    CAPLB->setContextMenuPolicy(Qt::CustomContextMenu);
}

// What the window works with but does not show: the timer, the dialogs and the list check.
void TCapForm::BuildHelpers() {
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);

    FontDialog1 = new TFontDialog(this);
    FontDialog1->MinFontSize = 0;
    FontDialog1->MaxFontSize = 10;
    ColorDialog1 = new TColorDialog(this);
    ListCheck1 = new TListCheck(this);
    // A list file dropped anywhere on the window is checked.
    setAcceptDrops(true);
}

void TCapForm::SetTabOrder() {
    setTabOrder(CAPLB, Ed1);
    setTabOrder(Ed1, CB1);
    setTabOrder(CB1, l0);
    setTabOrder(l0, l1);
    setTabOrder(l1, l2);
    setTabOrder(l2, SB2);
    setTabOrder(SB2, SpeedButton1);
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
    // While the keyboard stays in the search box, the box tells a screen reader the row found.
    CAPLB->OnSelectionChange = [this] {
        Ed1->setAccessibleDescription(CAPLB->RowText(CAPLB->ItemIndex()));
    };
    l0->OnChange = Guarded([this] { l0Change(); });
    l0->OnDblClick = Guarded([this] { l0DblClick(); });
    l1->OnDblClick = Guarded([this] { l1DblClick(); });
    l2->OnDblClick = Guarded([this] { l2DblClick(); });
    connect(SB2, &QToolButton::clicked, this, Guarded([this] { SB2Click(); }));
    // The copy button's command from the keyboard: what the button would copy now.
    CAPLB->OnCopy = Guarded([this] {
        if (CAPLB->ItemIndex() >= 0 && SB2->isEnabled()) {
            SB2Click();
        }
    });
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(Font1, &QAction::triggered, this, Guarded([this] { Font1Click(); }));
    FontDialog1->OnApply = [this](QWidget* wnd) { RunGuarded([&] { FontDialog1Apply(wnd); }); };
    connect(Coloresfondo1, &QAction::triggered, this, Guarded([this] { Coloresfondo1Click(); }));
    connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));
    connect(Controllaunelenco1, &QAction::triggered, this,
            Guarded([this] { Controllaunelenco1Click(); }));
    ListCheck1->OnProgress = [this](const TListCheck::Progress& progress) {
        RunGuarded([&] { ListCheck1Progress(progress); });
    };
    ListCheck1->OnEnd = [this](const TListCheck::Result& result) {
        RunGuarded([&] { ListCheck1End(result); });
    };
    InstallListDrop();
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
