/*
 * Shows a modal font chooser and turns what its widgets hold back into a TFont.
 * TFontDialog::Execute() builds a window from its own font, runs it and copies the result back
 * after OK or on each Apply. The window fills its widgets first and connects their signals
 * afterwards, because the signals record what the user touched. ChosenFont() starts from the
 * starting font and overrides only what changed, and the sample is drawn from that same result.
 */
#include "FontDialog.h"

#include "AnsiText.h"
#include "Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Face names travel as cp1252 of at most 31 characters (the list's font and the settings
// file): a face that cannot is not offered, since it would come back as another face.
constexpr int MaxFaceLength = 31;

QStringList OfferedFaces(const QString& startFace) {
    QStringList faces;
    for (const QString& face : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(face) || face.size() > MaxFaceLength ||
            FromAnsi(ToAnsi(face)) != face) {
            continue;
        }
        faces.push_back(face);
    }
    // The starting face stays choosable even when it is not installed here.
    if (!startFace.isEmpty() && !faces.contains(startFace)) {
        faces.push_back(startFace);
    }
    // Sorting comes after the starting face is added, so that face takes its alphabetical place.
    // Both the lookup above and removeDuplicates() are case-sensitive, so names that differ only
    // in case stay as separate entries.
    std::sort(faces.begin(), faces.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    faces.removeDuplicates();
    return faces;
}

QIcon Swatch(TColor color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    // A one-pixel outline drawn by drawRect() reaches one pixel past the rectangle's width and
    // height. For the 16 by 12 pixmap the rectangle is therefore 15 by 11, which puts the right
    // edge on column 15 and the bottom on row 11.
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}
} // namespace

// Red sits in the low byte of a colour and blue in the high one: 0x0000FF is Rosso and 0xFF0000 is
// Blu. The order here is the order of the colour box, so a position in this list is also the index
// of its entry there.
const std::vector<TFontDialogWindow::NamedColor>& TFontDialogWindow::NamedColors() {
    static const std::vector<NamedColor> colors{
        {"Nero", 0x000000},        {"Marrone", 0x000080},      {"Verde", 0x008000},
        {"Verde oliva", 0x008080}, {"Blu scuro", 0x800000},    {"Viola", 0x800080},
        {"Verde acqua", 0x808000}, {"Grigio", 0x808080},       {"Argento", 0xC0C0C0},
        {"Rosso", 0x0000FF},       {"Verde limone", 0x00FF00}, {"Giallo", 0x00FFFF},
        {"Blu", 0xFF0000},         {"Fucsia", 0xFF00FF},       {"Azzurro", 0xFFFF00},
        {"Bianco", 0xFFFFFF},
    };
    return colors;
}

TFontDialogWindow::TFontDialogWindow(QWidget* parent, const TFont& start, int minSize, int maxSize)
    : QDialog(parent), m_start(start.Name(), start.Height(), start.Color()),
      m_startFace(FromAnsi(start.Name())) {
    m_start.SetStyle(start.Bold(), start.Italic(), start.Underline(), start.StrikeOut());
    setWindowTitle(QStringLiteral("Carattere"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    FaceBox = new QComboBox(this);
    FaceBox->addItems(OfferedFaces(m_startFace));
    // If the starting name is not found, the index is -1 and nothing is selected, which
    // ChosenFont() takes as keeping the starting name.
    FaceBox->setCurrentIndex(FaceBox->findText(m_startFace));
    FaceBox->setMaxVisibleItems(12);
    FaceBox->setMinimumWidth(170);

    // The spin box refuses what lies outside the range, typed or stepped.
    SizeBox = new QSpinBox(this);
    // std::clamp needs its lower bound not to exceed the upper one. With a minimum of 12 and a
    // maximum of 10, lowest becomes 10 and the only size left is 10.
    const int lowest = std::min(minSize, maxSize);
    SizeBox->setRange(lowest, maxSize);
    // A starting size outside the range is only shown clamped. With a range of 0 to 10, size 14
    // shows as 10, yet the original height is kept until the user changes the value.
    SizeBox->setValue(std::clamp(start.Size(), lowest, maxSize));
    SizeBox->setMinimumWidth(60);

    auto* styleGroup = new QGroupBox(this);
    BoldBox = new QCheckBox(QStringLiteral("Grassetto"), styleGroup);
    ItalicBox = new QCheckBox(QStringLiteral("Corsivo"), styleGroup);
    BoldBox->setChecked(start.Bold());
    ItalicBox->setChecked(start.Italic());
    auto* styleLayout = new QVBoxLayout(styleGroup);
    styleLayout->addWidget(BoldBox);
    styleLayout->addWidget(ItalicBox);
    styleLayout->addStretch(1);

    auto* effectsGroup = new QGroupBox(QStringLiteral("Effetti"), this);
    StrikeOutBox = new QCheckBox(QStringLiteral("Barrato"), effectsGroup);
    UnderlineBox = new QCheckBox(QStringLiteral("Sottolineato"), effectsGroup);
    StrikeOutBox->setChecked(start.StrikeOut());
    UnderlineBox->setChecked(start.Underline());
    ColorBox = new QComboBox(effectsGroup);
    m_startColorIndex = -1;
    // The starting colour is resolved to plain RGB so that a system colour can match a named entry
    // too.
    const TColor startRgb = ColorToRGB(start.Color());
    for (const NamedColor& named : NamedColors()) {
        if (named.Color == startRgb && m_startColorIndex < 0) {
            // The count before the item is added is the index it is about to get: Rosso follows
            // nine entries, so its index is 9.
            m_startColorIndex = ColorBox->count();
        }
        ColorBox->addItem(Swatch(named.Color), FromAnsi(named.Caption), named.Color);
    }
    // A colour without a name gets an extra entry at the end, index 16 after the sixteen named
    // ones, so the box can show the starting colour in every case.
    if (m_startColorIndex < 0) {
        m_startColorIndex = ColorBox->count();
        ColorBox->addItem(Swatch(startRgb), QStringLiteral("Personalizzato"), startRgb);
    }
    ColorBox->setCurrentIndex(m_startColorIndex);
    auto* effectsLayout = new QVBoxLayout(effectsGroup);
    effectsLayout->addWidget(StrikeOutBox);
    effectsLayout->addWidget(UnderlineBox);
    effectsLayout->addWidget(new QLabel(QStringLiteral("Colore:"), effectsGroup));
    effectsLayout->addWidget(ColorBox);

    auto* sampleGroup = new QGroupBox(QStringLiteral("Esempio"), this);
    Sample = new QLabel(QStringLiteral("AaBbYyZz"), sampleGroup);
    Sample->setAlignment(Qt::AlignCenter);
    // A fixed box: the sample never resizes the window.
    Sample->setFixedSize(180, 48);
    auto* sampleLayout = new QVBoxLayout(sampleGroup);
    sampleLayout->addWidget(Sample);

    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    ApplyButton = new QPushButton(QStringLiteral("Applica"), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(ApplyButton);
    buttons->addStretch(1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Tipo di carattere:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Stile:"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dimensione:"), this), 0, 2);
    grid->addWidget(FaceBox, 1, 0, Qt::AlignTop);
    grid->addWidget(styleGroup, 1, 1, 2, 1);
    grid->addWidget(SizeBox, 1, 2, Qt::AlignTop);
    grid->addLayout(buttons, 0, 3, 3, 1);
    grid->addWidget(effectsGroup, 3, 0);
    grid->addWidget(sampleGroup, 3, 1, 1, 2);
    grid->setRowStretch(2, 1);
    // The window takes the size its contents ask for and the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ApplyButton, &QPushButton::clicked, this, [this] {
        // Tested at each press, since Execute() sets the callback only after the window is
        // constructed.
        if (OnApply) {
            OnApply();
        }
    });
    connect(FaceBox, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    connect(SizeBox, &QSpinBox::valueChanged, this, [this] {
        // Once set, the flag stays set: stepping the size up and back down still makes
        // ChosenFont() write the size in whole points. Connecting before setValue() above could
        // set it without any user action.
        m_sizeTouched = true;
        UpdateSample();
    });
    for (QCheckBox* box : {BoldBox, ItalicBox, UnderlineBox, StrikeOutBox}) {
        connect(box, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    }
    connect(ColorBox, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    // Filling the widgets raised no connected signal, so the first sample has to be drawn
    // explicitly.
    UpdateSample();
}

TFont TFontDialogWindow::ChosenFont() const {
    TFont font(m_start.Name(), m_start.Height(), m_start.Color());
    // Compared by name, so choosing another face and then returning to the first one counts as
    // unchanged.
    if (FaceBox->currentIndex() >= 0 && FaceBox->currentText() != m_startFace) {
        font.SetName(ToAnsi(FaceBox->currentText()));
    }
    if (m_sizeTouched) {
        font.SetSize(SizeBox->value());
    }
    font.SetStyle(BoldBox->isChecked(), ItalicBox->isChecked(), UnderlineBox->isChecked(),
                  StrikeOutBox->isChecked());
    // Comparing the index rather than the colour keeps a starting system colour as it was, instead
    // of replacing it with the RGB value stored in its entry.
    if (ColorBox->currentIndex() >= 0 && ColorBox->currentIndex() != m_startColorIndex) {
        font.SetColor(ColorBox->currentData().toInt());
    }
    return font;
}

void TFontDialogWindow::UpdateSample() {
    const TFont font = ChosenFont();
    Sample->setFont(font.ToQFont());
    QPalette palette = Sample->palette();
    // WindowText is the palette role a label draws its text with.
    palette.setColor(QPalette::WindowText, ToQColor(font.Color()));
    Sample->setPalette(palette);
}

TFontDialog::TFontDialog(QWidget* owner)
    : QObject(owner), m_owner(owner), m_font("MS Sans Serif", 11, clWindowText) {
}

bool TFontDialog::Execute() {
    TFontDialogWindow window(m_owner, m_font, MinFontSize, MaxFontSize);
    // The callback refers to the local window, so it is valid only during this call. The font is
    // updated before the outer OnApply runs, so a handler can already read the new value from
    // Font().
    window.OnApply = [this, &window] {
        m_font.Assign(window.ChosenFont());
        if (OnApply) {
            OnApply(&window);
        }
    };
    if (!RunDialog(window, Runner ? std::function<void()>([&] { Runner(window); }) : nullptr)) {
        // Cancelling does not undo an earlier Apply: Font() keeps what was last applied.
        return false;
    }
    m_font.Assign(window.ChosenFont());
    return true;
}
