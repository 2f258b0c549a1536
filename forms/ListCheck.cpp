/*
 * Runs one list check on a worker thread and brings its news back as queued calls, so the object's
 * own thread needs a running event loop. Start hands the job to Run, which posts progress and at
 * last the result; Ended then joins the worker and calls OnEnd. The atomic m_cancel is shared by
 * both threads, while m_running and the callbacks are used on the object's thread alone.
 */
#include "ListCheck.h"

#include <utility>

namespace {
// Thrown through the check by its progress callback when the user cancels.
struct Cancelled {};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

TListCheck::TListCheck(QObject* parent) : QObject(parent) {
}

// The worker uses this object, so it has to be finished before the members go. OnEnd is not called
// for a check stopped here.
TListCheck::~TListCheck() {
    m_cancel = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void TListCheck::Start(Job job) {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_cancel = false;
    m_running = true;
    // The worker gets its own copies of Tables and ProgressInterval, so changing them during a
    // check affects just the next one.
    m_thread = std::thread(
        [this, job = std::move(job), tables = Tables, interval = ProgressInterval]() mutable {
            Run(std::move(job), std::move(tables), interval);
        });
}

void TListCheck::Cancel() {
    m_cancel = true;
}

void TListCheck::Run(Job job, TableSource tables, std::chrono::milliseconds interval) {
    const auto start = std::chrono::steady_clock::now();
    Result result;
    result.In = job.In;
    result.Out = job.Out;
    try {
        AddressChecker checker(std::move(tables));
        const auto post = [this](const Progress& p) {
            QMetaObject::invokeMethod(
                this,
                [this, p] {
                    // Tested again on arrival: a report queued before a cancel is dropped.
                    if (m_running && !m_cancel && OnProgress) {
                        OnProgress(p);
                    }
                },
                Qt::QueuedConnection);
        };
        auto last = start;
        const auto progress = [&](std::size_t rows, std::uint64_t bytes) {
            if (m_cancel.load(std::memory_order_relaxed)) {
                throw Cancelled{};
            }
            const auto now = std::chrono::steady_clock::now();
            if (now - last < interval) {
                return;
            }
            last = now;
            post({rows, bytes, job.Size, SecondsSince(start)});
        };
        if (m_cancel) {
            throw Cancelled{};
        }
        AtomicFile& output = *job.Output;
        result.Summary = CheckList(
            job.Input->File(), [&output](std::string_view bytes) { output.Write(bytes); }, checker,
            progress, RowsPerLook);
        // A cancel that comes with the last rows still leaves no file.
        if (m_cancel) {
            throw Cancelled{};
        }
        post({result.Summary.Rows, job.Size, job.Size, SecondsSince(start), true});
        // A cancel from here on comes too late: the output is put in place and the check ends as
        // Done.
        output.Commit();
        result.How = Ending::Done;
    } catch (const Cancelled&) {
        result.How = Ending::Cancelled;
    } catch (...) {
        result.How = Ending::Failed;
        result.Error = std::current_exception();
    }
    // An output never committed is removed here, before the window hears of the end.
    job.Output.reset();
    job.Input.reset();
    result.Seconds = SecondsSince(start);
    QMetaObject::invokeMethod(
        this, [this, result] { Ended(result); }, Qt::QueuedConnection);
}

void TListCheck::Ended(const Result& result) {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Cleared before OnEnd, so that its handler may start the next check.
    m_running = false;
    if (OnEnd) {
        OnEnd(result);
    }
}
