/*
 * Fills a window from the result of one finished check, all of it during construction: the summary
 * lines, a bar for each outcome with a legend, the columns taken and the buttons. Colours,
 * patterns and wording come from CheckTexts, so bars, legend and accessible names agree on how an
 * outcome stands. Just the output's path is kept, for the two buttons that open the list and its
 * folder.
 */
#include "CheckResultForm.h"

#include "CheckTexts.h"
#include "platform/ErrorBox.h"
#include "platform/PathText.h"
#include "platform/Services.h"
#include "platform/ShareBar.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using CheckTexts::Standing;

namespace {
// The legend's sample of a standing's look.
QPixmap Swatch(Standing standing) {
    // The pattern is laid over the colour in half-transparent black, so that both stay visible. A
    // solid pattern is left out, as it would darken the whole sample.
    QPixmap pixmap(28, 14);
    pixmap.fill(CheckTexts::StandingColor(standing));
    QPainter p(&pixmap);
    if (CheckTexts::StandingPattern(standing) != Qt::SolidPattern) {
        p.fillRect(pixmap.rect(),
                   QBrush(QColor(0, 0, 0, 150), CheckTexts::StandingPattern(standing)));
    }
    p.setPen(Qt::black);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so the 28 by 14 picture takes a 27 by 13 rectangle; otherwise the right and bottom edges
    // would fall outside.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}
} // namespace

TCheckResultForm::TCheckResultForm(QWidget* parent, const TListCheck::Result& result)
    : QDialog(parent), m_out(result.Out) {
    BuildLayout(result);
}

void TCheckResultForm::BuildLayout(const TListCheck::Result& result) {
    setWindowTitle(QStringLiteral("Risultato del controllo"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    const CheckSummary& summary = result.Summary;

    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // The texts go in with a single arg call, so a file name that itself holds %2 is shown as it
    // is and not filled in.
    SummaryLabel = new QLabel(
        QStringLiteral("\u00AB%1\u00BB: %2 %3 in %4 secondi.")
            .arg(FromPath(result.In.filename()), CheckTexts::Rows(summary.Rows),
                 summary.Rows == 1 ? QStringLiteral("controllata") : QStringLiteral("controllate"),
                 italian.toString(result.Seconds, 'f', 1)),
        this);
    // File names, sheet names and column headers come from the user's data; as plain text, one
    // that looks like HTML is still shown letter for letter.
    SummaryLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(SummaryLabel);
    WrittenLabel =
        new QLabel(QStringLiteral("Elenco controllato: %1").arg(FromPath(result.Out)), this);
    WrittenLabel->setTextFormat(Qt::PlainText);
    WrittenLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(WrittenLabel);
    if (summary.Form == ListForm::Spreadsheet) {
        const QString sheet = QString::fromUtf8(summary.Sheet);
        QString text;
        // Sheets counts the checked sheet too: a workbook of 3 reports 2 as not copied.
        if (summary.Sheets > 1) {
            text = QStringLiteral("Foglio controllato: \u00AB%1\u00BB. Gli altri fogli della "
                                  "cartella di lavoro (%2) non sono stati copiati "
                                  "nell'elenco controllato.")
                       .arg(sheet)
                       .arg(summary.Sheets - 1);
        } else {
            text = QStringLiteral("Foglio controllato: \u00AB%1\u00BB.").arg(sheet);
        }
        SheetLabel = new QLabel(text, this);
        SheetLabel->setTextFormat(Qt::PlainText);
        SheetLabel->setWordWrap(true);
        layout->addWidget(SheetLabel);
    }

    auto* outcomes = new QGroupBox(QStringLiteral("Esiti"), this);
    auto* bars = new QVBoxLayout(outcomes);
    // The widest caption is found before any bar is made, since all bars get the same column
    // widths and so line up under each other.
    const QFontMetrics metrics(font());
    int captionWidth = 0;
    for (std::size_t i = 0; i < OutcomeCount; ++i) {
        const QString caption = QString::fromLatin1(OutcomeText(static_cast<Outcome>(i)));
        captionWidth = std::max(captionWidth, metrics.horizontalAdvance(caption));
    }
    // Sized for a count of at least 1.000.000 with (100,0%) after it; a list with more rows than
    // that widens the column by its own total.
    const int figuresWidth =
        metrics.horizontalAdvance(QStringLiteral("%1 (100,0%)")
                                      .arg(italian.toString(static_cast<qulonglong>(
                                          std::max<std::size_t>(summary.Rows, 1'000'000)))));
    // An outcome's value is its index in Counts and in Bars alike, so the outcomes have to run
    // from 0 to OutcomeCount - 1 without gaps.
    for (std::size_t i = 0; i < OutcomeCount; ++i) {
        const auto outcome = static_cast<Outcome>(i);
        const std::size_t count = summary.Counts[i];
        const Standing standing = CheckTexts::StandingOf(outcome);
        auto* bar = new TShareBar(outcomes);
        const QString caption = QString::fromLatin1(OutcomeText(outcome));
        const QString share = CheckTexts::Share(count, summary.Rows);
        bar->SetCaption(caption);
        bar->SetFigures(italian.toString(static_cast<qulonglong>(count)) + QStringLiteral(" (") +
                        share + QLatin1Char(')'));
        // An empty list would divide by zero, so its bars stay at 0. The cast keeps the fraction:
        // 45 of 180 rows gives 0.25, where whole numbers would give 0.
        bar->SetShare(summary.Rows == 0 ? 0 : static_cast<double>(count) / summary.Rows);
        bar->SetLook(CheckTexts::StandingColor(standing), CheckTexts::StandingPattern(standing));
        bar->SetColumns(captionWidth + 4, figuresWidth + 4);
        bar->setAccessibleName(
            QStringLiteral("%1: %2, %3, %4")
                .arg(caption, CheckTexts::Rows(count), share, CheckTexts::StandingText(standing)));
        bars->addWidget(bar);
        Bars[i] = bar;
    }
    auto* legend = new QHBoxLayout;
    for (const Standing standing : {Standing::Good, Standing::ToCheck, Standing::Wrong}) {
        auto* swatch = new QLabel(outcomes);
        swatch->setPixmap(Swatch(standing));
        auto* text = new QLabel(CheckTexts::StandingText(standing), outcomes);
        // The sample is a picture; its text says what it stands for.
        swatch->setAccessibleName(text->text());
        text->setBuddy(swatch);
        legend->addWidget(swatch);
        legend->addWidget(text);
        legend->addSpacing(12);
        LegendLabels.push_back(text);
    }
    legend->addStretch();
    bars->addLayout(legend);
    layout->addWidget(outcomes);

    auto* columns = new QGroupBox(QStringLiteral("Colonne usate"), this);
    auto* columnList = new QVBoxLayout(columns);
    for (const std::string& used : summary.ColumnsUsed) {
        auto* label = new QLabel(CheckTexts::ColumnUsed(used), columns);
        label->setTextFormat(Qt::PlainText);
        columnList->addWidget(label);
        ColumnLabels.push_back(label);
    }
    layout->addWidget(columns);

    auto* buttons = new QHBoxLayout;
    OpenListButton = new QPushButton(QStringLiteral("&Apri l'elenco controllato"), this);
    OpenFolderButton = new QPushButton(QStringLiteral("Apri la &cartella"), this);
    CloseButton = new QPushButton(QStringLiteral("Chiudi"), this);
    CloseButton->setDefault(true);
    buttons->addWidget(OpenListButton);
    buttons->addWidget(OpenFolderButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    // The path is read from m_out at the click, when the result passed to the constructor may be
    // long gone.
    connect(OpenListButton, &QPushButton::clicked, this,
            Guarded([this] { ShellOpenPath(PathText(m_out)); }));
    connect(OpenFolderButton, &QPushButton::clicked, this,
            Guarded([this] { ShellOpenPath(PathText(m_out.parent_path())); }));
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // A focused push button in a dialog takes Enter ahead of the default one, so Enter opens the
    // list at first; CloseButton gets it when the focus is on no other button.
    OpenListButton->setFocus();
}
