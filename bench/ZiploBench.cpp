// The table benchmarks: loading and searching street tables of 10,000 to 1,000,000 rows,
// each loader measured against the floor of reading the file and counting its lines, the
// resident memory of a process that holds the largest table and, when the window is built,
// the lookup window switching to that table and answering a key. Ends with one summary line
// of ratios and exits with 1 when a target is missed.
//   ziplo_bench [--fixtures=DIR] [Google Benchmark flags]
#include "BenchSupport.h"
#include "CheckBench.h"
#include "StreetTable.h"
#include "tables/CapSearch.h"
#include "tables/PrefixSearch.h"
#include "tables/RowStore.h"
#include "text/Cp1252.h"
#ifdef ZIPLO_BENCH_VIEW
#include "ViewBench.h"
#include "WindowCheckBench.h"
#endif

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr std::size_t Sizes[] = {10'000, 100'000, 1'000'000};
constexpr std::size_t TargetRows = 1'000'000;

// Targets at TargetRows rows.
constexpr double MaxStoreOverFloor = 1.5;
constexpr double MinNaiveOverStore = 3.0;
constexpr double MaxMissOverFloor = 0.05;
constexpr double MaxBytesPerRowOverFile = 16.0;
constexpr double MaxSwitchOverStore = 1.3;
// One frame at 60 Hz.
constexpr double MaxKeystrokeMs = 16.0;
constexpr double MaxCheckOverFloor = 3.0;
// A list ten times longer may not need more memory than this: the checker streams it.
constexpr double MaxCheckMemoryGrowthMB = 4.0;
// The window's check against ziplo-check's on the same list, and what the user sees meanwhile:
// the progress bar moving four times a second, the window painting as often, the result
// window a fifth of a second after the end.
constexpr double MaxWindowCheckOverCommand = 1.3;
constexpr double MaxStillMs = 250.0;
constexpr double MaxResultWindowMs = 200.0;
// The short list whose result window is timed.
constexpr std::size_t ShortListRows = 1'000;

std::string FixturePath(const std::filesystem::path& dir, std::size_t rows) {
    return (dir / ("streets-" + std::to_string(rows) + ".txt")).string();
}

// ---- loaders -------------------------------------------------------------------------------

// The floor of every loader: the whole file into a fresh buffer, then its LF bytes counted.
std::size_t ReadAndCountLines(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + path);
    }
    struct stat st {};
    ::fstat(fd, &st);
    const auto size = static_cast<std::size_t>(st.st_size);
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer.get() + got, size - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::size_t lines = 0;
    const char* p = buffer.get();
    const char* const end = p + got;
    while ((p = static_cast<const char*>(
                std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
        ++lines;
        ++p;
    }
    return lines;
}

void FloorLoad(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadAndCountLines(path));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// What a plain Qt program does: read it all, decode, split into a string list. Latin-1 is the
// cheapest decoder Qt has and '\n' the cheapest split, so this is the naive loader at its best.
void NaiveLoad(benchmark::State& state, const std::string& path) {
    const QString name = QString::fromStdString(path);
    for (auto _ : state) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the table");
            break;
        }
        const QByteArray bytes = file.readAll();
        const QString text = QString::fromLatin1(bytes);
        const QStringList rows = text.split(u'\n');
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void StoreLoad(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        RowStore store;
        store.LoadFromFile(path);
        benchmark::DoNotOptimize(store.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// ---- search --------------------------------------------------------------------------------

// The worst miss: of the biggest group of rows that share their first four letters, the name
// most rows carry, then a letter that no row continues it with. The whole group passes the
// first test of the search and the rows of that name pass the next ones, and still no row
// begins with the text.
std::string MissText(const RowStore& rows) {
    std::map<std::string, std::size_t> groups;
    std::map<std::string, std::size_t> names;
    auto head = [](std::string_view row) {
        std::string h(row.substr(0, 4));
        for (char& c : h) {
            c = static_cast<char>(FoldCp1252(c));
        }
        return h;
    };
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const std::string_view row = rows.Row(i);
        ++groups[head(row)];
        ++names[std::string(row.substr(0, row.find(" (")))];
    }
    std::string text = "ZZZZ";
    std::pair<std::size_t, std::size_t> worst{0, 0};
    for (const auto& [name, count] : names) {
        const std::pair<std::size_t, std::size_t> weight{groups[head(name)], count};
        if (weight > worst) {
            worst = weight;
            text = name;
        }
    }
    text += " QZ";
    while (FindRowByPrefix(rows, text)) {
        text += 'Q';
    }
    return text;
}

// The name of a row near the end: its first match lies about 99% down the list.
std::string LateHitText(const RowStore& rows) {
    const std::string_view row = rows.Row(rows.Count() - rows.Count() / 100 - 1);
    return std::string(row.substr(0, row.find(" (")));
}

void Search(benchmark::State& state, const RowStore& rows, const std::string& text,
            bool expectHit) {
    std::optional<std::size_t> found;
    for (auto _ : state) {
        found = FindRowByPrefix(rows, text);
        benchmark::DoNotOptimize(found);
    }
    if (found.has_value() != expectHit) {
        state.SkipWithError("the search text does not behave as its benchmark needs");
        return;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(rows.Count()));
    if (found) {
        state.counters["found_at"] =
            static_cast<double>(*found) / static_cast<double>(rows.Count());
    }
}

// A CAP that no row has, typed where no name begins with it: every row's CAP is looked at.
void SearchCapMiss(benchmark::State& state, const RowStore& rows) {
    const PlaceCaps none;
    std::optional<std::size_t> found;
    for (auto _ : state) {
        found = FindRowByNameOrCap(rows, "99999", none);
        benchmark::DoNotOptimize(found);
    }
    if (found) {
        state.SkipWithError("a row has the CAP meant to be missing");
        return;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(rows.Count()));
}

// ---- memory --------------------------------------------------------------------------------

// Runs the memory probe on a table and returns its "name=value" figures.
std::map<std::string, double> ProbeMemory(const std::string& path) {
    const std::optional<std::string> out = RunForOutput({ZIPLO_BENCH_MEMORY_EXE, path});
    if (!out) {
        throw std::runtime_error("the memory probe failed");
    }
    std::map<std::string, double> figures;
    std::istringstream words(*out);
    std::string word;
    while (words >> word) {
        const auto eq = word.find('=');
        if (eq != std::string::npos) {
            figures[word.substr(0, eq)] = std::stod(word.substr(eq + 1));
        }
    }
    return figures;
}

void PeakMemory(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        try {
            const auto f = ProbeMemory(path);
            state.SetIterationTime(f.at("load_seconds"));
            state.counters["file_MB"] = f.at("file_bytes") / 1e6;
            state.counters["peak_MB"] = f.at("peak_growth_bytes") / 1e6;
            state.counters["over_file_per_row"] =
                (f.at("peak_growth_bytes") - f.at("file_bytes")) / f.at("rows");
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
}

// ---- reporting -----------------------------------------------------------------------------

// The ratios use CPU time: the machine is shared, and time spent waiting while other processes
// run is not the code's. The table shows wall time beside it.
struct Result {
    double cpuSeconds = 0;
    double realSeconds = 0;
    std::map<std::string, double> counters;
};
std::map<std::string, Result> g_results;
std::map<std::string, std::size_t> g_order; // benchmark name -> place in the table
int g_errors = 0;

// Shows one line per benchmark, the median of its repetitions, in the order they were
// registered (repetitions run interleaved at random), and keeps the medians for the ratios.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            // A repetition that failed leaves no median behind: it is shown and counted itself.
            if (!median && !single && !run.error_occurred) {
                continue;
            }
            m_shown.push_back(run);
            // The settings are the same for every line: the name alone says enough.
            m_shown.back().run_name.iterations.clear();
            m_shown.back().run_name.repetitions.clear();
            m_shown.back().run_name.time_type.clear();
            if (run.error_occurred) {
                ++g_errors;
                continue;
            }
            Result& r = g_results[run.run_name.function_name];
            r.cpuSeconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            r.realSeconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) {
                r.counters[name] = counter.value;
            }
        }
    }

    void Finalize() override {
        std::stable_sort(m_shown.begin(), m_shown.end(), [](const Run& a, const Run& b) {
            return g_order[a.run_name.function_name] < g_order[b.run_name.function_name];
        });
        if (!m_shown.empty()) {
            ConsoleReporter::ReportRuns(m_shown);
        }
        ConsoleReporter::Finalize();
    }

private:
    std::vector<Run> m_shown;
};

std::optional<double> Seconds(const std::string& name) {
    const auto it = g_results.find(name + "/" + std::to_string(TargetRows));
    if (it == g_results.end()) {
        return std::nullopt;
    }
    return it->second.cpuSeconds;
}

// Prints the summary line and tells whether every target measured was met.
bool Summarise() {
    struct Figure {
        std::string name;
        std::optional<double> value;
        double limit;
        bool atMost; // false: at least
        bool hasTarget;
    };
    auto ratio = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
        if (!a || !b || *b <= 0) {
            return std::nullopt;
        }
        return *a / *b;
    };
    const auto floor = Seconds("floor_load");
    const auto store = Seconds("store_load");
    std::optional<double> capMissMs;
    if (const auto capMiss = Seconds("search_cap_miss")) {
        capMissMs = *capMiss * 1e3;
    }
    std::optional<double> keystrokeMs;
    if (const auto keystroke = Seconds("view_keystroke")) {
        keystrokeMs = *keystroke * 1e3;
    }
    std::optional<double> memory;
    const auto mem = g_results.find("peak_memory/" + std::to_string(TargetRows));
    if (mem != g_results.end() && mem->second.counters.count("over_file_per_row")) {
        memory = mem->second.counters.at("over_file_per_row");
    }
    // The window's check runs on a thread of its own: wall time, for it and for ziplo-check.
    const auto wall = [](const std::string& name) -> std::optional<double> {
        const auto it = g_results.find(name);
        if (it == g_results.end()) {
            return std::nullopt;
        }
        return it->second.realSeconds;
    };
    const auto counter = [](const std::string& name,
                            const std::string& key) -> std::optional<double> {
        const auto it = g_results.find(name);
        if (it == g_results.end() || it->second.counters.count(key) == 0) {
            return std::nullopt;
        }
        return it->second.counters.at(key);
    };
    const std::string rows = "/" + std::to_string(TargetRows);
    std::optional<double> resultWindowMs;
    if (const auto seconds = wall("result_window/" + std::to_string(ShortListRows))) {
        resultWindowMs = *seconds * 1e3;
    }
    std::optional<double> checkGrowth;
    const auto small = g_results.find("check_memory/100000");
    const auto large = g_results.find("check_memory/" + std::to_string(TargetRows));
    if (small != g_results.end() && large != g_results.end() &&
        small->second.counters.count("peak_MB") && large->second.counters.count("peak_MB")) {
        checkGrowth = large->second.counters.at("peak_MB") - small->second.counters.at("peak_MB");
    }
    const std::vector<Figure> figures = {
        {"store_load/floor_load", ratio(store, floor), MaxStoreOverFloor, true, true},
        {"naive_load/store_load", ratio(Seconds("naive_load"), store), MinNaiveOverStore, false,
         true},
        {"search_miss/floor_load", ratio(Seconds("search_miss"), floor), MaxMissOverFloor, true,
         true},
        {"search_hit_late/floor_load", ratio(Seconds("search_hit_late"), floor), 0, true, false},
        {"search_cap_miss_ms", capMissMs, 0, true, false},
        {"memory_over_file_per_row", memory, MaxBytesPerRowOverFile, true, true},
        // Not measured (no window built): neither met nor missed.
        {"view_switch/store_load", ratio(Seconds("view_switch"), store), MaxSwitchOverStore, true,
         true},
        {"view_keystroke_ms", keystrokeMs, MaxKeystrokeMs, true, true},
        {"check_run/check_floor", ratio(Seconds("check_run"), Seconds("check_floor")),
         MaxCheckOverFloor, true, true},
        {"check_memory_growth_MB", checkGrowth, MaxCheckMemoryGrowthMB, true, true},
        {"check_window/check_command",
         ratio(wall("check_window" + rows), wall("check_command" + rows)),
         MaxWindowCheckOverCommand, true, true},
        {"progress_max_gap_ms", counter("check_window" + rows, "progress_max_gap_ms"), MaxStillMs,
         true, true},
        {"window_max_paint_gap_ms", counter("check_window" + rows, "window_max_paint_gap_ms"),
         MaxStillMs, true, true},
        {"result_window_ms", resultWindowMs, MaxResultWindowMs, true, true},
    };
    std::string line = "summary:";
    std::string missed;
    for (const Figure& f : figures) {
        char value[32] = "not_measured";
        if (f.value) {
            std::snprintf(value, sizeof value, "%.4g", *f.value);
            const bool met = f.atMost ? *f.value <= f.limit : *f.value >= f.limit;
            if (f.hasTarget && !met) {
                missed += (missed.empty() ? "" : ",") + f.name;
            }
        }
        line += " " + f.name + "=" + value;
    }
    line += " missed=" + (missed.empty() ? std::string("none") : missed);
    line += " errors=" + std::to_string(g_errors);
    std::printf("%s\n", line.c_str());
    return missed.empty() && g_errors == 0;
}

// A directory for the fixtures: the one given, or a fresh one removed at the end.
class FixtureDir {
public:
    explicit FixtureDir(std::string given) {
        if (!given.empty()) {
            // The window makes its program directory current; the fixtures stay where they are.
            m_path = std::filesystem::absolute(given);
            return;
        }
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ziplo-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory");
        }
        m_path = pattern;
        m_owned = true;
    }
    ~FixtureDir() {
        if (m_owned) {
            std::error_code ec;
            std::filesystem::remove_all(m_path, ec);
        }
    }
    FixtureDir(const FixtureDir&) = delete;
    FixtureDir& operator=(const FixtureDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    bool m_owned = false;
};
} // namespace

int main(int argc, char** argv) {
    std::string given;
    std::vector<char*> args = {argv[0]};
    // Many short repetitions in random order, so that a slow spell of the machine falls on
    // every benchmark alike; the flags given after these win.
    std::string repetitions = "--benchmark_repetitions=9";
    std::string minTime = "--benchmark_min_time=0.2";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(repetitions.data());
    args.push_back(minTime.data());
    args.push_back(interleave.data());
    for (int i = 1; i < argc; ++i) {
        constexpr std::string_view Flag = "--fixtures=";
        if (std::string_view(argv[i]).substr(0, Flag.size()) == Flag) {
            given = argv[i] + Flag.size();
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }

    try {
        FixtureDir dir(given);
        std::map<std::size_t, std::unique_ptr<RowStore>> stores;
        std::map<std::size_t, std::pair<std::string, std::string>> texts;
        for (const std::size_t rows : Sizes) {
            const std::string path = FixturePath(dir.Path(), rows);
            WriteStreetTable(path, rows);
            auto store = std::make_unique<RowStore>();
            store->LoadFromFile(path);
            texts[rows] = {MissText(*store), LateHitText(*store)};
            std::fprintf(stderr,
                         "%zu rows: %ju bytes, search_miss \"%s\", search_hit_late \"%s\"\n", rows,
                         static_cast<std::uintmax_t>(std::filesystem::file_size(path)),
                         texts[rows].first.c_str(), texts[rows].second.c_str());
            stores[rows] = std::move(store);
        }
        for (const std::size_t rows : Sizes) {
            const std::string path = FixturePath(dir.Path(), rows);
            const std::string n = "/" + std::to_string(rows);
            const RowStore& store = *stores[rows];
            for (const char* name : {"floor_load", "naive_load", "store_load", "search_miss",
                                     "search_hit_late", "search_cap_miss"}) {
                g_order.emplace(name + n, g_order.size());
            }
            benchmark::RegisterBenchmark(("floor_load" + n).c_str(), FloorLoad, path)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("naive_load" + n).c_str(), NaiveLoad, path)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("store_load" + n).c_str(), StoreLoad, path)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("search_miss" + n).c_str(), Search, std::cref(store),
                                         texts[rows].first, false)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("search_hit_late" + n).c_str(), Search, std::cref(store),
                                         texts[rows].second, true)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("search_cap_miss" + n).c_str(), SearchCapMiss,
                                         std::cref(store))
                ->Unit(benchmark::kMillisecond);
        }
#ifdef ZIPLO_BENCH_VIEW
        // The window switches to the largest table and types the end of its late hit.
        ViewBenchmarks view(dir.Path(), FixturePath(dir.Path(), TargetRows), TargetRows,
                            texts[TargetRows].second);
        for (const std::string& name : view.Register()) {
            g_order.emplace(name, g_order.size());
        }
#endif
        // ziplo-check over a list of TargetRows addresses.
        CheckBenchmarks check(dir.Path(), TargetRows);
        for (const std::string& name : check.Register()) {
            g_order.emplace(name, g_order.size());
        }
#ifdef ZIPLO_BENCH_VIEW
        // The same list checked from the window, against ziplo-check's own code.
        WindowCheckBenchmarks windowCheck(view.Form(), check.ProgramDir(), check.List(TargetRows),
                                          TargetRows, check.WriteList(ShortListRows),
                                          ShortListRows);
        for (const std::string& name : windowCheck.Register()) {
            g_order.emplace(name, g_order.size());
        }
#endif
        g_order.emplace("peak_memory/" + std::to_string(TargetRows), g_order.size());
        benchmark::RegisterBenchmark(("peak_memory/" + std::to_string(TargetRows)).c_str(),
                                     PeakMemory, FixturePath(dir.Path(), TargetRows))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(1)
            ->UseManualTime();

        MedianReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return Summarise() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ziplo_bench: %s\n", e.what());
        return 2;
    }
}
