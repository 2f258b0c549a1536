/*
 * Builds and runs a frameless about dialog with fixed pixel positions, a mail link and an OK
 * button. The constructor lays out the widgets first and then runs FormCreate, which fills in the
 * user's name. ShowModal hands the form to an installed hook or else runs the dialog's own loop,
 * which OK ends with Accepted. Having no title bar, the window is dragged by its surface: the
 * mouse handlers leave the move to the window system where it agrees, and otherwise follow the
 * pointer themselves through m_dragging, m_pressGlobal and m_pressPos.
 */
#include "AboutForm.h"

#include "Pictures.h"
#include "SystemInfo.h"
#include "UrlLabel.h"
#include "platform/AnsiText.h"
#include "platform/Bevel.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <string>

#ifndef ZIPLO_CONTACT_EMAIL
// A build may define its own address; the label's text and the mailto link both take it from
// ContactEmail, so they cannot differ.
#define ZIPLO_CONTACT_EMAIL "info@example.org"
#endif

const char* ContactEmail() {
    return ZIPLO_CONTACT_EMAIL;
}

namespace {
// One hook for all forms, held in a function's static so that it exists at first use, whatever the
// order of static initialisation. It is empty until SetShowModalHook fills it.
TAboutForm::ShowModalHook& ModalHook() {
    static TAboutForm::ShowModalHook hook;
    return hook;
}

QFont Face(const char* name, int px, bool bold = false) {
    QFont f(QString::fromLatin1(name));
    // Pixels rather than points keep the text in proportion to the fixed pixel layout.
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// A lowered bevel: a groove along the top edge, or a sunken box. It is drawn on the window's
// surface and takes no input of its own.
class TBevel : public QWidget {
public:
    enum Shape { TopLine, Box };
    TBevel(QWidget* parent, const QRect& box, Shape shape) : QWidget(parent), m_shape(shape) {
        setGeometry(box);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (m_shape == TopLine) {
            // The groove is two rows, shadow above highlight, and uses only the top of the
            // widget's height.
            const int r = width() - 1;
            p.setPen(ToQColor(clBtnShadow));
            p.drawLine(0, 0, r, 0);
            p.setPen(ToQColor(clBtnHighlight));
            p.drawLine(0, 1, r, 1);
            return;
        }
        DrawBevel(p, rect(), BevelKind::Lowered);
    }

private:
    Shape m_shape;
};

// A label that sizes itself to its caption and stays centred on its designed box.
TLabel* Centred(QWidget* parent, const char* caption, const QRect& designed, const QFont& font) {
    auto* label = new TLabel(parent, caption, designed.left(), designed.top(), font, clWhite);
    const QSize natural = label->sizeHint();
    // The caption may be wider than its box, and then spreads equally to both sides: for a box at
    // 116 of width 128, a caption 140 wide starts at 116 + (128 - 140) / 2 = 110.
    const int left = designed.left() + (designed.width() - natural.width()) / 2;
    label->SetBox({left, designed.top(), natural.width(), natural.height()}, Qt::AlignHCenter);
    return label;
}
} // namespace

void TAboutForm::SetShowModalHook(ShowModalHook hook) {
    ModalHook() = std::move(hook);
}

TAboutForm::TAboutForm(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    BuildLayout();
    // FormCreate uses L1 and SystemInfo1, so it can run only once BuildLayout has made them.
    RunGuarded([this] { FormCreate(); });
}

void TAboutForm::BuildLayout() {
    setWindowTitle(QStringLiteral("About CAP"));
    setFixedSize(ClientWidth, ClientHeight);
    SetBackground(this, clBlack);
    const QFont windowFont = Face("MS Sans Serif", 11);
    setFont(windowFont);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(clWhite));
    setPalette(pal);

    Bevel1 = new TBevel(this, {10, 342, 340, 3}, TBevel::TopLine);
    Bevel2 = new TBevel(this, {10, 135, 340, 3}, TBevel::TopLine);
    // Declared without caption or place of its own.
    Label1 = new TLabel(this, "", 0, 0, windowFont, clWhite);
    Label1->hide();
    Label2 = Centred(this, "(c) 1998 Norva software", {116, 180, 128, 15}, Face("Arial", 12));
    Label6 = Centred(this, "Prodotto da : Norva software", {102, 197, 156, 15}, Face("Arial", 12));
    Bevel3 = new TBevel(this, {10, 219, 340, 3}, TBevel::TopLine);
    Label4 =
        new TLabel(this, "Per contattare l'autore scrivere a :", 100, 270, windowFont, clWhite);
    Bevel4 = new TBevel(this, {10, 228, 340, 37}, TBevel::Box);
    Label8 = new TLabel(this, "ZIPLO", 123, 75, Face("Courier New", 35, true), clWhite);
    Label8->SetBox({123, 75, 110, 40}, Qt::AlignHCenter);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(142, 355, 75, 25);
    Button1->setFont(windowFont);
    Button1->setDefault(true);
    // Closes the dialog with Accepted, which exec returns to ShowModal's caller.
    connect(Button1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    Label9 = new TLabel(this, "Utente : ", 28, 239, windowFont, clWhite);
    // Left empty here; FormCreate gives it the user's name.
    L1 = new TLabel(this, "", 71, 239, Face("MS Sans Serif", 11, true), clWhite);
    Label10 = new TLabel(this, "Norva software", 131, 59, Face("Courier New", 12), clWhite);
    Label7 = Centred(this, "Codici di avviamento postale", {94, 114, 173, 16},
                     Face("MS Sans Serif", 13));

    Image2 = new TImage(this);
    const QPixmap logo = MakerLogo();
    Image2->setPixmap(logo);
    Image2->setGeometry(140, 10, logo.width(), logo.height());

    // The link sits on a panel of its own, so pressing it never drags the window.
    Panel1 = new QWidget(this);
    SetBackground(Panel1, clBlack);
    Panel1->setAttribute(Qt::WA_NoMousePropagation);
    UrlLabel2 = new TUrlLabel(Panel1, std::string("E-MAIL  ") + ContactEmail(), 44, 2,
                              Face("MS Sans Serif", 11), clYellow);
    UrlLabel2->SetURL(std::string("mailto:") + ContactEmail());
    UrlLabel2->setToolTip(FromAnsi("Clicca qui per spedire una email"));
    UrlLabel2->setCursor(Qt::ArrowCursor);
    // An address too long for the designed panel widens it about the centre, within the
    // bevels, rather than being cut off.
    int panelWidth = 185;
    // The label's left margin is repeated on the right: with x 44 and a width of 180, the end at
    // 224 passes 185, so the panel asks for 2 * 44 + 180 = 268. The cap leaves at least 10 pixels
    // at each side of the window.
    if (UrlLabel2->x() + UrlLabel2->width() > panelWidth) {
        panelWidth = std::min(2 * UrlLabel2->x() + UrlLabel2->width(), ClientWidth - 2 * 10);
    }
    Panel1->setGeometry((ClientWidth - panelWidth) / 2, 284, panelWidth, 16);

    SystemInfo1 = new TSystemInfo(this);

    Button1->setFocus();

    CentreOnScreen(this);
}

void TAboutForm::FormCreate() {
    L1->SetCaption(SystemInfo1->RegUserName());
}

int TAboutForm::ShowModal() {
    // An installed hook replaces the modal loop altogether, and its result is returned as the
    // dialog's.
    if (ModalHook()) {
        return ModalHook()(*this);
    }
    return exec();
}

void TAboutForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    event->accept();
    // Cleared before the system is asked: once it takes over the move, the form may not see the
    // release, and a flag left set would make later moves drag the window too.
    m_dragging = false;
    if (QWindow* window = windowHandle(); window && window->startSystemMove()) {
        return;
    }
    // The system declined, so the pointer's and the window's positions at the press are kept as
    // the fixed base for mouseMoveEvent.
    m_dragging = true;
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressPos = pos();
}

void TAboutForm::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        // Measured from the press, not from the last move, so no error builds up. Pressed at (500,
        // 300) with the window at (400, 200), a pointer at (520, 310) puts the window at (420,
        // 210).
        move(m_pressPos + (event->globalPosition().toPoint() - m_pressGlobal));
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void TAboutForm::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
    }
    QDialog::mouseReleaseEvent(event);
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    // Only "OK" and the window system's close command end the showing, not Esc.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
