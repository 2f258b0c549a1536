/*
 * Runs the program's main window on a generated table and times two user actions in it. The
 * constructor sets up the program directory, the application and the window, all held in State;
 * Register then hands Google Benchmark callbacks that work on that State. Each benchmark runs its
 * timed loop first and afterwards repeats the action once, untimed, with paint and draw watchers
 * attached, so that a run which showed nothing is reported as an error and not as a fast result.
 * Errors the window reports are gathered in State and fail the benchmark too.
 */
#include "ViewBench.h"

#include "forms/Main.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/Services.h"
#include "program/ProgramDir.h"
#include "tables/Catalogue.h"
#include "tables/PrefixSearch.h"
#include "tables/RowFields.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>
#include <utility>

namespace {
constexpr std::string_view TableFile = "roma.txt";

// The result also serves as the row to choose in CB1, so the chooser must list the tables in
// catalogue order.
int CatalogueIndex(std::string_view fileName) {
    for (int i = 0; i < TableCount; ++i) {
        if (TableCatalogue(i)->FileName == fileName) {
            return i;
        }
    }
    throw std::runtime_error("no catalogue entry for " + std::string(fileName));
}

// Counts the paints a widget receives while it is alive.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override { m_widget->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    int Paints() const { return m_paints; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++m_paints;
        }
        // False passes the event on, so the widget still paints itself.
        return false;
    }

private:
    QWidget* m_widget;
    int m_paints = 0;
};

// Records the rows the list hands its draw handler while it is alive.
class DrawRecorder {
public:
    explicit DrawRecorder(TListBox& list) : m_list(list), m_handler(list.OnDrawItem) {
        // The lambda holds this, so the recorder must not be copied or moved, and the destructor
        // has to put the old handler back. Calling that handler keeps the drawing as it was.
        list.OnDrawItem = [this](ListCanvas& canvas, int index, const QRect& rect, bool selected) {
            ++m_rows;
            if (selected) {
                ++m_selected;
            }
            m_handler(canvas, index, rect, selected);
        };
    }
    ~DrawRecorder() { m_list.OnDrawItem = m_handler; }
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;
    int Rows() const { return m_rows; }
    int SelectedRows() const { return m_selected; }

private:
    TListBox& m_list;
    std::function<void(ListCanvas&, int, const QRect&, bool)> m_handler;
    int m_rows = 0;
    int m_selected = 0;
};
} // namespace

struct ViewBenchmarks::State {
    int argc = 1;
    std::string arg0 = "ziplo_bench";
    // Points into arg0, so a State must stay where it was built. Qt needs argc and argv for as
    // long as the application object lives.
    char* argv[2] = {arg0.data(), nullptr};
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TCapForm> form;
    std::filesystem::path savedCwd;
    std::size_t rows = 0;
    std::uintmax_t fileBytes = 0;
    int index = 0;
    std::string typed;
    std::vector<std::string> errors;

    // What the user does when picking the table in the chooser; then the window is painted.
    void Choose() {
        form->CB1->setCurrentIndex(index);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand; this also works when the index has not changed, as in every repeat.
        Q_EMIT form->CB1->activated(index);
        QCoreApplication::processEvents();
    }

    // One key into the search box, as the keyboard delivers it; then the window is painted.
    void Type(bool erase) {
        if (erase) {
            QTest::keyClick(form->Ed1, Qt::Key_Backspace);
        } else {
            QTest::keyClick(form->Ed1, typed.back());
        }
        QCoreApplication::processEvents();
    }

    // Passes on the first report and clears them all, so that they do not fail the next benchmark
    // as well.
    bool Failed(benchmark::State& state) {
        if (!errors.empty()) {
            state.SkipWithError(("the window reported: " + errors.front()).c_str());
            errors.clear();
            return true;
        }
        return false;
    }

    void Switch(benchmark::State& state) {
        for (auto _ : state) {
            Choose();
        }
        if (Failed(state)) {
            return;
        }
        // Once more, watched: the new table is in the list and its first screen was drawn.
        const PaintCounter paints(form->CAPLB->viewport());
        const DrawRecorder drawn(*form->CAPLB);
        Choose();
        const int screen = std::min(form->CAPLB->VisibleRows(), form->CAPLB->Count());
        // A screen of 0 rows would satisfy the draw test with nothing drawn, hence the lower limit
        // of 2.
        if (Failed(state) || form->CAPLB->Count() != static_cast<int>(rows) ||
            paints.Paints() == 0 || drawn.Rows() < screen || screen < 2) {
            state.SkipWithError("the switch did not paint the table's first screen");
            return;
        }
        state.counters["rows_on_screen"] = screen;
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                static_cast<std::int64_t>(fileBytes));
    }

    void Keystroke(benchmark::State& state) {
        // Keystroke may run without Switch before it, so it loads the table itself if need be.
        if (form->CAPLB->Count() != static_cast<int>(rows)) {
            Choose();
        }
        form->Ed1->SetText(typed.substr(0, typed.size() - 1));
        QCoreApplication::processEvents();
        bool full = false;
        for (auto _ : state) {
            Type(full);
            full = !full;
        }
        // After an odd number of passes the text is complete: three passes type, erase and type.
        // One more erase lets the watched key start from the shortened text again.
        if (full) {
            Type(true);
        }
        if (Failed(state)) {
            return;
        }
        // Once more, watched: the key selected the first row that begins with the text, the
        // detail fields show it, and the list painted it.
        const PaintCounter paints(form->CAPLB->viewport());
        const DrawRecorder drawn(*form->CAPLB);
        Type(false);
        const auto expected = FindRowByPrefix(form->CAPLB->Items(), typed);
        const int selected = form->CAPLB->ItemIndex();
        const int top = form->CAPLB->TopIndex();
        // The test of expected must stay ahead of the lines that dereference it. With top 40 and
        // 20 visible rows, the selected row must be 40 to 59.
        if (Failed(state) || form->Ed1->Text() != typed || !expected ||
            selected != static_cast<int>(*expected) ||
            form->l0->Text() != SplitRowView(form->CAPLB->Items().Row(*expected)).Place ||
            selected < top || selected >= top + form->CAPLB->VisibleRows() ||
            paints.Paints() == 0 || drawn.SelectedRows() < 2) {
            state.SkipWithError("the key did not show the row it selected");
            return;
        }
        state.counters["selected_at"] =
            static_cast<double>(selected) / static_cast<double>(form->CAPLB->Count());
    }
};

ViewBenchmarks::ViewBenchmarks(const std::filesystem::path& dir, const std::string& table,
                               std::size_t rows, std::string typed)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    // A key the keyboard sends as one printable character; the text's shorter beginnings
    // select rows as well.
    while (!typed.empty() && (typed.back() <= ' ' || typed.back() > '~')) {
        // Trims only the end: CANT\xD9 becomes CANT. The test holds for signed char, where \xD9 is
        // negative, and for unsigned, where it is above '~'.
        typed.pop_back();
    }
    // Keystroke starts with the last character left off, and that must leave some text in the box.
    if (typed.size() < 2) {
        throw std::runtime_error("no search text to type for the view benchmarks");
    }
    s.typed = std::move(typed);
    s.rows = rows;
    s.index = CatalogueIndex(TableFile);

    const std::filesystem::path programDir = dir / "program";
    std::filesystem::create_directories(programDir);
    std::filesystem::copy_file(table, programDir / TableFile,
                               std::filesystem::copy_options::overwrite_existing);
    s.fileBytes = std::filesystem::file_size(programDir / TableFile);

    // Has to come before the application object, which reads the variable when it is created.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    s.app = std::make_unique<TApplication>(s.argc, s.argv);
    s.savedCwd = std::filesystem::current_path();
    SetProgramPath((programDir / "ziplo").string());
    // Set before the form exists, so that errors during its start are caught as well.
    SetErrorReporter([&s](const QString& text) { s.errors.push_back(text.toStdString()); });
    // The splash animation's waits are not the view's.
    SetWaitHook([](int) {});
    s.form = std::make_unique<TCapForm>();
    s.form->show();
    if (!QTest::qWaitForWindowExposed(s.form.get())) {
        throw std::runtime_error("the main window was not shown");
    }
    if (!s.errors.empty()) {
        throw std::runtime_error("the main window reported: " + s.errors.front());
    }
}

// The form goes first, while the application and both hooks are still there. The reporter refers
// to State and must be cleared before State is freed. The error code keeps a failed change of
// directory from throwing out of the destructor.
ViewBenchmarks::~ViewBenchmarks() {
    m_state->form.reset();
    SetErrorReporter({});
    SetWaitHook({});
    std::error_code ec;
    std::filesystem::current_path(m_state->savedCwd, ec);
}

TCapForm& ViewBenchmarks::Form() {
    return *m_state->form;
}

std::vector<std::string> ViewBenchmarks::Register() {
    // The callbacks keep this bare pointer and run only later, so the ViewBenchmarks object must
    // outlive the benchmark run.
    State* s = m_state.get();
    std::vector<std::string> names = {"view_switch/", "view_keystroke/"};
    for (std::string& name : names) {
        name.append(std::to_string(s->rows));
    }
    benchmark::RegisterBenchmark(names[0].c_str(), [s](benchmark::State& state) {
        s->Switch(state);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(names[1].c_str(), [s](benchmark::State& state) {
        s->Keystroke(state);
    })->Unit(benchmark::kMillisecond);
    return names;
}
