#include "WindowCheckBench.h"

#include "forms/CheckProgressForm.h"
#include "forms/CheckResultForm.h"
#include "forms/Main.h"
#include "platform/FileDialogs.h"
#include "platform/ListBox.h"

#include "CheckCommand.h"
#include "files/AtomicFile.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The tables of a directory, read as ziplo-check reads the ones beside it.
TableSource TablesIn(const fs::path& dir) {
    return [dir](std::string_view name) -> std::optional<std::string> {
        return ReadRegularFile((dir / std::string(name)).string());
    };
}

// The times at which a widget was painted, while it is watched.
class PaintTimes : public QObject {
public:
    explicit PaintTimes(QObject* watched) : m_watched(watched) {
        watched->installEventFilter(this);
    }
    ~PaintTimes() override {
        if (m_watched) {
            m_watched->removeEventFilter(this);
        }
    }
    PaintTimes(const PaintTimes&) = delete;
    PaintTimes& operator=(const PaintTimes&) = delete;
    const std::vector<Clock::time_point>& Times() const { return m_times; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            m_times.push_back(Clock::now());
        }
        return false;
    }

private:
    QPointer<QObject> m_watched;
    std::vector<Clock::time_point> m_times;
};

// The longest wait between two moments, the first measured from start.
double LongestGapMs(Clock::time_point start, const std::vector<Clock::time_point>& times,
                    Clock::time_point end) {
    double longest = 0;
    Clock::time_point last = start;
    for (const Clock::time_point t : times) {
        longest = std::max(longest, Ms(t - last));
        last = t;
    }
    return std::max(longest, Ms(end - last));
}

struct WindowRun {
    double seconds = 0;
    std::vector<Clock::time_point> moves;  // the progress bar's value changes
    std::vector<Clock::time_point> paints; // the main window's list painted
    Clock::time_point start;
    Clock::time_point writing; // every row checked: the list goes to the disk
    Clock::time_point end;
    bool done = false;
};

// Closes the result window and lets the windows of the check go, as the main loop would: no main
// loop runs here to delete them later.
void CloseResultWindow(TCapForm& form) {
    if (form.CheckResultForm) {
        form.CheckResultForm->close();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Chooses the list from the menu and runs the window's event loop, which waits for events as in
// a user's session, until the check has ended; meanwhile the main window is asked to repaint its
// list every 20 ms, as an animation would.
WindowRun CheckFromWindow(TCapForm& form, const std::string& list) {
    WindowRun run;
    QEventLoop loop;
    SetFileDialogHooks({[list] { return list; }, {}});
    QTimer animation;
    animation.setInterval(20);
    QObject::connect(&animation, &QTimer::timeout, form.CAPLB->viewport(),
                     [&form] { form.CAPLB->viewport()->update(); });
    const PaintTimes paints(form.CAPLB->viewport());
    const auto shown = form.ListCheck1->OnEnd;
    form.ListCheck1->OnEnd = [&](const TListCheck::Result& result) {
        run.end = Clock::now();
        run.done = result.How == TListCheck::Ending::Done;
        shown(result);
        loop.quit();
    };
    const auto progress = form.ListCheck1->OnProgress;
    form.ListCheck1->OnProgress = [&](const TListCheck::Progress& p) {
        if (p.Writing) {
            run.writing = Clock::now();
        }
        progress(p);
    };
    animation.start();
    run.start = Clock::now();
    form.Controllaunelenco1->trigger();
    if (form.CheckProgressForm) {
        QObject::connect(form.CheckProgressForm->ProgressBar1, &QProgressBar::valueChanged,
                         form.CheckProgressForm,
                         [&run](int) { run.moves.push_back(Clock::now()); });
    }
    if (form.ListCheck1->Running()) {
        loop.exec();
    }
    animation.stop();
    form.ListCheck1->OnEnd = shown;
    form.ListCheck1->OnProgress = progress;
    SetFileDialogHooks({});
    run.seconds = std::chrono::duration<double>(run.end - run.start).count();
    for (const Clock::time_point t : paints.Times()) {
        if (t >= run.start && t <= run.end) {
            run.paints.push_back(t);
        }
    }
    CloseResultWindow(form);
    return run;
}

// Checks the list from the window and times the wait from the moment the window hears of the
// check's end to the result window's first paint; nothing when no result window was painted.
std::optional<double> ResultWindowSeconds(TCapForm& form, const std::string& list) {
    Clock::time_point ended;
    std::unique_ptr<PaintTimes> paints;
    QEventLoop loop;
    // Looks every millisecond whether the result window has been painted.
    QTimer painted;
    painted.setInterval(1);
    QObject::connect(&painted, &QTimer::timeout, &loop, [&] {
        if ((paints && !paints->Times().empty()) || !form.CheckResultForm) {
            loop.quit();
        }
    });
    const auto shown = form.ListCheck1->OnEnd;
    form.ListCheck1->OnEnd = [&](const TListCheck::Result& result) {
        ended = Clock::now();
        shown(result);
        if (form.CheckResultForm) {
            paints = std::make_unique<PaintTimes>(form.CheckResultForm.data());
        }
        painted.start();
    };
    SetFileDialogHooks({[list] { return list; }, {}});
    form.Controllaunelenco1->trigger();
    if (form.ListCheck1->Running()) {
        loop.exec();
    }
    form.ListCheck1->OnEnd = shown;
    SetFileDialogHooks({});
    std::optional<double> seconds;
    if (paints && !paints->Times().empty()) {
        seconds = std::chrono::duration<double>(paints->Times().front() - ended).count();
    }
    paints.reset();
    CloseResultWindow(form);
    return seconds;
}

// Where the command benchmark writes its checked list.
std::string CommandOutput(const std::string& list) {
    return fs::path(list).replace_extension(".command.csv").string();
}

std::string ReadAll(const fs::path& path) {
    return ReadRegularFile(path.string()).value_or(std::string());
}
} // namespace

WindowCheckBenchmarks::WindowCheckBenchmarks(TCapForm& form, fs::path programDir, std::string list,
                                             std::size_t rows, std::string shortList,
                                             std::size_t shortRows)
    : m_form(form), m_programDir(std::move(programDir)), m_list(std::move(list)), m_rows(rows),
      m_shortList(std::move(shortList)), m_shortRows(shortRows) {
    m_form.ListCheck1->Tables = TablesIn(m_programDir);
    // ziplo-check's output, for the window's to be compared with.
    std::ostringstream err;
    if (RunZiploCheck({m_list, CommandOutput(m_list)}, TablesIn(m_programDir),
                      {stdin, stdout, &err}) != 0) {
        throw std::runtime_error("ziplo-check failed on " + m_list + ": " + err.str());
    }
}

std::vector<std::string> WindowCheckBenchmarks::Register() {
    // Appended, not "/" + a temporary: GCC 12 warns wrongly of an overlap in that form.
    const std::string n = std::string("/").append(std::to_string(m_rows));
    std::vector<std::string> names = {
        "check_command" + n, "check_window" + n,
        std::string("result_window/").append(std::to_string(m_shortRows))};
    const std::string list = m_list;
    const fs::path commandOut = CommandOutput(list);
    const TableSource tables = TablesIn(m_programDir);

    benchmark::RegisterBenchmark(
        names[0].c_str(),
        [list, commandOut, tables](benchmark::State& state) {
            std::ostringstream err;
            for (auto _ : state) {
                err.str({});
                if (RunZiploCheck({list, commandOut.string()}, tables, {stdin, stdout, &err}) !=
                    0) {
                    state.SkipWithError(("ziplo-check failed: " + err.str()).c_str());
                    return;
                }
            }
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                    static_cast<std::int64_t>(fs::file_size(list)));
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    TCapForm* form = &m_form;
    benchmark::RegisterBenchmark(
        names[1].c_str(),
        [form, list, commandOut](benchmark::State& state) {
            WindowRun run;
            for (auto _ : state) {
                run = CheckFromWindow(*form, list);
                state.SetIterationTime(run.seconds);
            }
            if (!run.done) {
                state.SkipWithError("the window's check did not end with its result");
                return;
            }
            // What the window wrote is ziplo-check's output, byte for byte.
            if (ReadAll(CheckedListPath(list)) != ReadAll(commandOut)) {
                state.SkipWithError("the window wrote another list than ziplo-check");
                return;
            }
            const Clock::time_point first = run.moves.empty() ? run.end : run.moves.front();
            // While rows are checked the bar moves; once all are, it turns into a busy bar
            // while the list is flushed to the disk.
            const Clock::time_point checked =
                run.writing == Clock::time_point() ? run.end : run.writing;
            state.counters["progress_moves_per_s"] =
                static_cast<double>(run.moves.size()) / Ms(checked - run.start) * 1e3;
            state.counters["progress_first_ms"] = Ms(first - run.start);
            // After the first move, the longest the bar stood still while rows were checked.
            state.counters["progress_max_gap_ms"] = LongestGapMs(first, run.moves, checked);
            state.counters["writing_ms"] = Ms(run.end - checked);
            state.counters["window_paints_per_s"] =
                static_cast<double>(run.paints.size()) / run.seconds;
            state.counters["window_max_paint_gap_ms"] =
                LongestGapMs(run.start, run.paints, run.end);
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                    static_cast<std::int64_t>(fs::file_size(list)));
        })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);

    const std::string shortList = m_shortList;
    benchmark::RegisterBenchmark(names[2].c_str(),
                                 [form, shortList](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const auto seconds = ResultWindowSeconds(*form, shortList);
                                         if (!seconds) {
                                             state.SkipWithError("no result window was painted");
                                             return;
                                         }
                                         state.SetIterationTime(*seconds);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    return names;
}
