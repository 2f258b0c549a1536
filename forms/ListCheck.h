#pragma once

// A list checked from the window, by the code ziplo-check runs (check/CheckList.h), on a thread
// of its own so that the window keeps drawing and answering. The window's thread opens the input
// and begins the output (so that a folder that refuses the file can be asked about at once); the
// worker makes the checker, checks the list and puts the output in its place, or removes it when
// the check is cancelled or fails. Progress and the end come back to the window's thread as
// queued calls.

#include "AddressCheck.h"
#include "CheckCommand.h"
#include "CheckList.h"
#include "files/AtomicFile.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

class TListCheck : public QObject {
    Q_OBJECT
public:
    struct Progress {
        std::size_t Rows = 0;
        std::uint64_t Bytes = 0; // of the input read so far
        std::uint64_t Total = 0; // the input's size
        double Seconds = 0;      // since the start
        // Every row is checked; the checked list is being put on the disk (flushed and renamed
        // into place), which takes one long wait on a big list.
        bool Writing = false;
    };
    enum class Ending { Done, Cancelled, Failed };
    struct Result {
        Ending How = Ending::Failed;
        CheckSummary Summary;
        std::filesystem::path In;
        std::filesystem::path Out;
        double Seconds = 0;
        std::exception_ptr Error; // what stopped a failed check
    };

    // What one check needs: the list opened and the output begun.
    struct Job {
        std::unique_ptr<InputFile> Input;
        std::unique_ptr<AtomicFile> Output;
        std::filesystem::path In;
        std::filesystem::path Out;
        std::uint64_t Size = 0;
    };

    // The rows are looked at this many at a time: a cancel waits for no more than these.
    static constexpr std::size_t RowsPerLook = 256;
    // Progress is handed on at most this often (four times a second at the least is the aim);
    // tests take every look.
    std::chrono::milliseconds ProgressInterval{50};
    // Where the checker reads its tables, as ziplo-check does; tests give their own.
    TableSource Tables = FoundTables();

    explicit TListCheck(QObject* parent = nullptr);
    // Cancels a check still running and waits for its worker.
    ~TListCheck() override;

    // Starts a check; only while none runs.
    void Start(Job job);
    // Stops the check at its next rows; its output is removed and OnEnd says Cancelled.
    void Cancel();
    bool Running() const { return m_running; }
    // Whether a stop was asked for (readable from any thread).
    bool CancelRequested() const { return m_cancel; }

    std::function<void(const Progress&)> OnProgress;
    std::function<void(const Result&)> OnEnd;

private:
    void Run(Job job, TableSource tables, std::chrono::milliseconds interval);
    void Ended(const Result& result);

    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
};
