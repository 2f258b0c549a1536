/*
 * Builds a fixed-size black window from child controls set at pixel positions, with no layout.
 * Panel1 covers it and is the parent of the picture, labels, rule and clock. PaintNow shows the
 * current state without waiting for the event loop, and closeEvent turns a close into a request to
 * end the run.
 */
#include "SplashForm.h"

#include "Pictures.h"
#include "platform/Application.h"
#include "platform/ClockFace.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>

namespace {
QFont Face(const char* name, int px, bool bold = false) {
    QFont f(QString::fromLatin1(name));
    // Pixel sizes keep the text in step with the fixed boxes whatever the screen's DPI; point
    // sizes would grow with it.
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}
} // namespace

TSplashForm::TSplashForm(QWidget* owner)
    : QWidget(owner,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
    // A close only hides the window, so pointers to it and its labels stay valid until it is
    // deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(179, 270);
    const QFont font = Face("MS Sans Serif", 11);
    setFont(font);

    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, 0, 179, 270);
    SetBackground(Panel1, clBlack);

    Image1 = new TImage(Panel1);
    Image1->setPixmap(MakerLogo());
    Image1->setGeometry(49, 6, 80, 50);

    Label9 = new TLabel(Panel1, "Norva software", 40, 59, Face("Courier New", 12), clWhite);
    Label8 = new TLabel(Panel1, "ZIPLO", 4, 76, Face("Courier New", 37, true), clWhite);
    Label8->SetBox({4, 76, 170, 40}, Qt::AlignHCenter);

    // Centred labels keep the centre of their designed box.
    auto centred = [&](const char* caption, int left, int top, int width) {
        auto* label = new TLabel(Panel1, caption, left, top, font, clWhite);
        // Widening by 20 on both sides leaves the middle in place: Label3's 28 and 124 become 8
        // and 164, both centred on 90.
        label->SetBox({left - 20, top, width + 40, 13}, Qt::AlignHCenter);
        return label;
    };
    Label3 = centred("Codici avviamento postale", 28, 122, 124);
    Label4 = centred("versione 1.0 a 32 bit", 42, 138, 96);
    Label2 = centred("per Windows 9x", 49, 163, 76);
    Label1 = centred("(c) 1998 Norva software", 39, 179, 102);
    Label5 = centred("Norva software", 53, 196, 72);

    Bevel1 = new QFrame(Panel1);
    Bevel1->setGeometry(4, 214, 173, 3);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    L2 = new TClockFace(Panel1);
    L2->setGeometry(4, 218, 172, 30);
    L2->SetColor(clWhite, clBlack);

    L1 = new TLabel(Panel1, "  wait please...", 10, 246, font, clWhite);
    L1->SetBox({10, 246, 160, 13}, Qt::AlignHCenter);

    CentreOnScreen(this);
}

void TSplashForm::PaintNow() {
    // User input stays queued during this call, so no click or key is handled in the middle of
    // start-up.
    repaint();
    // A window that has just been mapped needs its first expose before it can show anything.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashForm::closeEvent(QCloseEvent* event) {
    event->accept();
    TApplication::EndRun();
}
