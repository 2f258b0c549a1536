/*
 * Lets the user pick one of a fixed set of colours. Execute() builds a fresh window from Color,
 * runs it through RunDialog and copies the choice back only after OK. Inside the window a click on
 * a swatch goes to Choose(), which updates the current colour, the swatch borders and the preview
 * together. The position in BasicColors() is the link between a colour, its swatch and its place
 * in the grid.
 */
#include "ColorDialog.h"

#include "Controls.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int SwatchesPerRow = 8;

// The name is "#rrggbb", which a style sheet accepts, so ToQColor has to turn the red-low TColor
// round first: 0x0000FF becomes "#ff0000".
QString SwatchStyle(TColor color, bool chosen) {
    return QStringLiteral("QToolButton { background: %1; border: %2; }")
        .arg(ToQColor(color).name(),
             chosen ? QStringLiteral("2px solid black") : QStringLiteral("1px solid gray"));
}
} // namespace

// Built once and shared by reference. The constructor makes one swatch per entry, so Choose() can
// use the same index for both lists.
const std::vector<TColor>& TColorDialogWindow::BasicColors() {
    // Red in the low byte, as everywhere else.
    static const std::vector<TColor> colors{
        0x8080FF, 0x80FFFF, 0x80FF80, 0x80FF00, 0xFFFF80, 0xFF8000, 0xC080FF, 0xFF80FF,
        0x0000FF, 0x00FFFF, 0x00FF80, 0x40FF00, 0xFFFF00, 0xC08000, 0xC08080, 0xFF00FF,
        0x404080, 0x4080FF, 0x00FF00, 0x808000, 0x804000, 0xFF8080, 0x400080, 0x8000FF,
        0x000080, 0x0080FF, 0x008000, 0x408000, 0xFF0000, 0xA00000, 0x800080, 0xFF0080,
        0x000040, 0x004080, 0x004000, 0x404000, 0x800000, 0x400000, 0x400040, 0x800040,
        0x000000, 0x008080, 0x408080, 0x808080, 0x808040, 0xC0C0C0, 0x400040, 0xFFFFFF,
    };
    return colors;
}

// A system colour is resolved to plain RGB at once, because the search for a matching swatch
// compares numbers: clBtnFace becomes 0xC0C0C0 and finds its swatch.
TColorDialogWindow::TColorDialogWindow(QWidget* parent, TColor start)
    : QDialog(parent), m_current(ColorToRGB(start)) {
    setWindowTitle(QStringLiteral("Colore"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    const std::vector<TColor>& colors = BasicColors();
    for (int i = 0; i < static_cast<int>(colors.size()); ++i) {
        auto* swatch = new QToolButton(this);
        swatch->setFixedSize(22, 18);
        swatch->setStyleSheet(SwatchStyle(colors[static_cast<std::size_t>(i)], false));
        // Index 10 lands in row 10 / 8 = 1, column 10 % 8 = 2.
        grid->addWidget(swatch, i / SwatchesPerRow, i % SwatchesPerRow);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        connect(swatch, &QToolButton::clicked, this, [this, i] { Choose(i); });
        Swatches.push_back(swatch);
    }

    Current = new QFrame(this);
    Current->setFrameShape(QFrame::Panel);
    Current->setFrameShadow(QFrame::Sunken);
    Current->setFixedSize(60, 24);
    // The preview shows its colour through the palette's Window role, which is painted only with
    // this set.
    Current->setAutoFillBackground(true);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Colore:"), this));
    bottom->addWidget(Current);
    bottom->addStretch(1);
    bottom->addWidget(OkButton);
    bottom->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Colori di base:"), this));
    layout->addLayout(grid);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A starting colour that is a basic one shows as chosen.
    int startIndex = -1;
    // Stops at the first match: 0x400040 stands in the list twice, and only the earlier swatch
    // gets the chosen border.
    for (int i = 0; i < static_cast<int>(colors.size()) && startIndex < 0; ++i) {
        if (colors[static_cast<std::size_t>(i)] == m_current) {
            startIndex = i;
        }
    }
    if (startIndex >= 0) {
        Choose(startIndex);
    } else {
        // No swatch matches, so none is marked, but the preview still shows the starting colour
        // and OK returns it.
        QPalette palette = Current->palette();
        palette.setColor(QPalette::Window, ToQColor(m_current));
        Current->setPalette(palette);
    }
}

// The index must be a valid place in BasicColors(). Restyles every swatch, so the previous choice
// loses its thick border without being remembered; needs Swatches and Current to be built already.
void TColorDialogWindow::Choose(int index) {
    const std::vector<TColor>& colors = BasicColors();
    m_current = colors[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < Swatches.size(); ++i) {
        Swatches[i]->setStyleSheet(SwatchStyle(colors[i], static_cast<int>(i) == index));
    }
    QPalette palette = Current->palette();
    palette.setColor(QPalette::Window, ToQColor(m_current));
    Current->setPalette(palette);
}

TColorDialog::TColorDialog(QWidget* owner) : QObject(owner), m_owner(owner) {
}

bool TColorDialog::Execute() {
    TColorDialogWindow window(m_owner, Color);
    // An empty Runner must be passed on as an empty function: wrapping it regardless would make
    // RunDialog call it instead of opening the dialog.
    if (!RunDialog(window, Runner ? std::function<void()>([&] { Runner(window); }) : nullptr)) {
        return false;
    }
    // Reached only after OK, so a cancelled dialog leaves Color as it was, system colour bit
    // included.
    Color = window.CurrentColor();
    return true;
}
