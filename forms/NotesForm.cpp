#include "NotesForm.h"

#include "platform/AnsiText.h"
#include "platform/Bevel.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <string_view>

namespace {
QFont Face(const char* name, int px) {
    QFont f(QString::fromLatin1(name));
    f.setPixelSize(px);
    return f;
}

// The button strip: a raised bevel inside a lowered one.
class TBevelPanel : public QWidget {
public:
    explicit TBevelPanel(QWidget* parent) : QWidget(parent) { SetBackground(this, clBtnFace); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DrawBevel(p, rect(), BevelKind::Lowered);
        DrawBevel(p, rect().adjusted(1, 1, -1, -1), BevelKind::Raised);
    }
};

// The cancel glyph: a red cross, drawn so it needs no icon theme.
QIcon CancelGlyph() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
    p.setPen(QPen(QColor(0xFF, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
    p.end();
    return QIcon(pixmap);
}

// The document's lines, each one paragraph. Lines end in CR LF (a lone CR or LF is taken as
// well); the break after the last line opens no paragraph of its own.
QString LoadDocument(const char* resource) {
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    const std::string_view all(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    QStringList lines;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        lines.append(FromAnsi(all.substr(start, end - start)));
        start = end;
        if (start < all.size() && all[start] == '\r') {
            ++start;
        }
        if (start < all.size() && all[start] == '\n') {
            ++start;
        }
    }
    return lines.join(QLatin1Char('\n'));
}
} // namespace

TNotesForm::TNotesForm(const char* caption, const char* document)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    // The main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(FromAnsi(caption));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(Face("MS Sans Serif", 11));

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setGeometry(0, 0, ClientWidth, ClientHeight - PanelHeight);
    RichEdit1->setReadOnly(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setFont(Face("Courier New", 13));
    QPalette pal = RichEdit1->palette();
    pal.setColor(QPalette::Text, ToQColor(clBlack));
    pal.setColor(QPalette::Base, ToQColor(clWhite));
    RichEdit1->setPalette(pal);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    RichEdit1->setPlainText(LoadDocument(document));

    Panel1 = new TBevelPanel(this);
    Panel1->setGeometry(0, ClientHeight - PanelHeight, ClientWidth, PanelHeight);

    BitBtn1 = new QPushButton(CancelGlyph(), QStringLiteral("Chiudi"), Panel1);
    BitBtn1->setGeometry(261, 10, 95, 27);
    BitBtn1->setIconSize(QSize(16, 16));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));

    setTabOrder(RichEdit1, BitBtn1);
    RichEdit1->setFocus();
}

void TNotesForm::BitBtn1Click() {
    hide();
}

void TNotesForm::ShowNotes() {
    if (!m_placed) {
        m_placed = true;
        CentreOnScreen(this);
        show();
        // The frame is known only once the window is on screen: centre the outer size then,
        // unless the user has already moved it.
        const QPoint placed = pos();
        QTimer::singleShot(0, this, [this, placed] {
            if (pos() == placed) {
                CentreOnScreen(this);
            }
        });
    } else {
        show();
    }
    raise();
    activateWindow();
}

void TNotesForm::closeEvent(QCloseEvent* event) {
    // Closing only hides the window (it is never deleted on close). The close is accepted, not
    // refused: newer Qt cancels the program's quit when a window refuses to close.
    hide();
    event->accept();
}

void TNotesForm::keyPressEvent(QKeyEvent* event) {
    // Esc presses the cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn1->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
