// The main window's check of a list of addresses: the list chosen or dropped, its output begun
// where ziplo-check would write it, the check run by TListCheck, its progress and result shown.
#include "CheckProgressForm.h"
#include "CheckResultForm.h"
#include "CheckTexts.h"
#include "Main.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/FileDialogs.h"
#include "platform/PathText.h"
#include "platform/Services.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// The chooser matches names without regard to letter case.
QString ListFilter() {
    return QStringLiteral("Elenchi (*.csv *.txt *.xlsx *.ods);;Fogli di calcolo (*.xlsx *.ods);;"
                          "Elenchi CSV e di testo (*.csv *.txt);;Tutti i file (*)");
}

// Where a checked list may be saved: a spreadsheet's is a workbook.
QString CheckedListFilter(const fs::path& out) {
    if (out.extension() == ".xlsx") {
        return QStringLiteral("Cartella di lavoro di Excel (*.xlsx);;Tutti i file (*)");
    }
    return QStringLiteral("Elenchi CSV e di testo (*.csv *.txt);;Tutti i file (*)");
}

// The one local CSV, text or spreadsheet file a drag carries, as path text; empty for anything
// else (several files, a folder, a web address, text).
std::string DroppedList(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return {};
    }
    const std::string path = ToPathText(data->urls().front().toLocalFile());
    std::string extension = PathText(PathFromText(path).extension());
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code ec;
    if ((extension != ".csv" && extension != ".txt" && extension != ".xlsx" &&
         extension != ".ods") ||
        !fs::is_regular_file(PathFromText(path), ec)) {
        return {};
    }
    return path;
}

// The search box takes dropped text as its own: a list file dropped there goes to the window.
class ListDropFilter : public QObject {
public:
    ListDropFilter(QObject* parent, std::function<void(const std::string&)> check)
        : QObject(parent), m_check(std::move(check)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!DroppedList(drag->mimeData()).empty()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::string path = DroppedList(drop->mimeData());
            if (!path.empty()) {
                drop->acceptProposedAction();
                m_check(path);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const std::string&)> m_check;
};

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return a.lexically_normal() == b.lexically_normal() || fs::equivalent(a, b, ec);
}
} // namespace

void TCapForm::Controllaunelenco1Click() {
    // The folder of the last list, else the user's home: the program's own folder, which is
    // current, holds no lists.
    if (m_listFolder.empty()) {
        m_listFolder = ToPathText(QDir::homePath());
    }
    const std::string path =
        ChooseFileToOpen(this, QStringLiteral("Controlla un elenco"), m_listFolder, ListFilter());
    if (!path.empty()) {
        CheckListFile(path);
    }
}

void TCapForm::CheckListFile(const std::string& path) {
    // One list at a time: the one being checked is shown again.
    if (ListCheck1->Running()) {
        if (CheckProgressForm) {
            CheckProgressForm->raise();
            CheckProgressForm->activateWindow();
        }
        Beep();
        return;
    }
    std::error_code ec;
    TListCheck::Job job;
    job.In = fs::absolute(PathFromText(path), ec);
    m_listFolder = PathText(job.In.parent_path());
    // A pipe or a device would never end; a folder or a missing file cannot be read.
    if (fs::exists(job.In, ec) && !fs::is_regular_file(job.In, ec) &&
        !fs::is_directory(job.In, ec)) {
        throw CheckTexts::FailureMessage(CheckError("not a regular file", CheckFailure::NotText),
                                         job.In, {});
    }
    try {
        job.Input = std::make_unique<InputFile>(job.In);
    } catch (const CheckError& e) {
        throw CheckTexts::FailureMessage(e, job.In, {});
    }
    job.Out = CheckedListPath(job.In, job.Input->Form());
    job.Output = BeginCheckedList(job.In, job.Out);
    if (!job.Output) {
        return;
    }
    const auto size = fs::file_size(job.In, ec);
    job.Size = ec ? 0 : size;

    if (CheckProgressForm) {
        CheckProgressForm->deleteLater();
    }
    CheckProgressForm = new TCheckProgressForm(this, job.In);
    CheckProgressForm->OnCancel = [this] {
        ListCheck1->Cancel();
        if (CheckProgressForm) {
            CheckProgressForm->hide();
        }
    };
    ListCheck1->Start(std::move(job));
    CheckProgressForm->show();
}

std::unique_ptr<AtomicFile> TCapForm::BeginCheckedList(const fs::path& in, fs::path& out) {
    QString question = QStringLiteral("Dove salvare l'elenco controllato?");
    for (bool asked = false;; asked = true) {
        if (SameFile(in, out)) {
            ReportError(ZiploError::AboutFile(
                "L'elenco controllato non pu\xF2 prendere il posto dell'elenco %s: scegliete un "
                "altro nome.",
                PathText(in.filename())));
        } else {
            try {
                return std::make_unique<AtomicFile>(PathText(out));
            } catch (const FileError&) {
                // Beside the list, as ziplo-check writes it, is where it goes unasked; where that
                // folder refuses, the user says where.
                if (asked) {
                    ReportError(ZiploError::AboutFile(
                        "Non \xE8 possibile scrivere il file %s: scegliete un'altra cartella.",
                        PathText(out)));
                } else {
                    question = QStringLiteral("La cartella dell'elenco non si pu\u00F2 scrivere: "
                                              "dove salvare l'elenco controllato?");
                }
            }
        }
        const std::string chosen =
            ChooseFileToSave(this, question, PathText(out), CheckedListFilter(out));
        if (chosen.empty()) {
            return nullptr;
        }
        std::error_code ec;
        out = fs::absolute(PathFromText(chosen), ec);
    }
}

void TCapForm::ListCheck1Progress(const TListCheck::Progress& progress) {
    if (CheckProgressForm) {
        CheckProgressForm->ShowProgress(progress);
    }
}

void TCapForm::ListCheck1End(const TListCheck::Result& result) {
    if (CheckProgressForm) {
        CheckProgressForm->hide();
        CheckProgressForm->deleteLater();
    }
    switch (result.How) {
    case TListCheck::Ending::Cancelled:
        return;
    case TListCheck::Ending::Failed:
        throw CheckTexts::FailureMessage(result.Error, result.In, result.Out);
    case TListCheck::Ending::Done:
        break;
    }
    if (CheckResultForm) {
        CheckResultForm->close();
    }
    CheckResultForm = new TCheckResultForm(this, result);
    CheckResultForm->setAttribute(Qt::WA_DeleteOnClose);
    CheckResultForm->show();
    CheckResultForm->activateWindow();
}

void TCapForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedList(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void TCapForm::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedList(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void TCapForm::dropEvent(QDropEvent* event) {
    const std::string path = DroppedList(event->mimeData());
    if (!path.empty()) {
        event->acceptProposedAction();
        CheckDroppedList(path);
    }
}

void TCapForm::CheckDroppedList(const std::string& path) {
    // After the drop has ended: the check may ask where to write, or tell what went wrong.
    QMetaObject::invokeMethod(
        this, [this, path] { RunGuarded([&] { CheckListFile(path); }); }, Qt::QueuedConnection);
}

void TCapForm::InstallListDrop() {
    m_dropFilter =
        new ListDropFilter(this, [this](const std::string& path) { CheckDroppedList(path); });
    Ed1->installEventFilter(m_dropFilter);
}
