/*
 * Builds the window that follows a running check and redraws it from each progress report. The
 * widgets are laid out once at construction; after that ShowProgress changes just the texts and
 * the bar. The cancel button, Escape and the close button meet in reject, which closes the window
 * and then calls OnCancel.
 */
#include "CheckProgressForm.h"

#include "CheckTexts.h"
#include "platform/PathText.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TCheckProgressForm::TCheckProgressForm(QWidget* parent, const std::filesystem::path& list)
    : QDialog(parent) {
    BuildLayout(list);
}

void TCheckProgressForm::BuildLayout(const std::filesystem::path& list) {
    setWindowTitle(QStringLiteral("Controllo dell'elenco"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    const QString name = FromPath(list.filename());
    ListLabel = new QLabel(QStringLiteral("Controllo di \u00AB%1\u00BB").arg(name), this);
    ListLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(ListLabel);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, Steps);
    ProgressBar1->setValue(0);
    ProgressBar1->setMinimumWidth(360);
    ProgressBar1->setAccessibleName(QStringLiteral("Avanzamento del controllo"));
    layout->addWidget(ProgressBar1);

    RowsLabel = new QLabel(QStringLiteral("0 righe controllate"), this);
    layout->addWidget(RowsLabel);
    TimeLabel = new QLabel(QStringLiteral("Tempo rimanente: in calcolo"), this);
    layout->addWidget(TimeLabel);

    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    CancelButton->setAutoDefault(true);
    CancelButton->setDefault(true);
    layout->addWidget(CancelButton, 0, Qt::AlignRight);
    connect(CancelButton, &QPushButton::clicked, this, &TCheckProgressForm::reject);
    CancelButton->setFocus();
}

void TCheckProgressForm::ShowProgress(const TListCheck::Progress& progress) {
    RowsLabel->setText(CheckTexts::Rows(progress.Rows) + (progress.Rows == 1
                                                              ? QStringLiteral(" controllata")
                                                              : QStringLiteral(" controllate")));
    // Nothing sets the range back to 0..Steps afterwards, so a report with Writing set has to be
    // the last one.
    if (progress.Writing) {
        // One long wait for the disk: a busy bar shows that something goes on.
        ProgressBar1->setRange(0, 0);
        TimeLabel->setText(QStringLiteral("Scrittura dell'elenco controllato..."));
        return;
    }
    // The cap keeps the bar within its range should Bytes pass Total. Multiplying before dividing
    // keeps the fraction: 300 of 1200 bytes gives 300000 / 1200 = 250 steps, where 300 / 1200
    // alone would be 0.
    const std::uint64_t read = std::min(progress.Bytes, progress.Total);
    ProgressBar1->setValue(progress.Total == 0 ? 0
                                               : static_cast<int>(read * Steps / progress.Total));
    TimeLabel->setText(QStringLiteral("Tempo rimanente: ") +
                       CheckTexts::TimeLeft(progress.Seconds, progress.Bytes, progress.Total));
}

// The window is hidden before OnCancel runs, and an empty OnCancel is allowed. Code that calls
// reject itself sets off the same cancel.
void TCheckProgressForm::reject() {
    QDialog::reject();
    if (OnCancel) {
        OnCancel();
    }
}
