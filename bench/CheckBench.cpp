/*
 * Builds a made-up set of postal tables and address lists, then times and measures the checker on
 * them. The constructor makes the tables as strings, writes them to the program directory and
 * draws the lists from the same strings, so that the addresses can be found in the tables.
 * Register then hands the list paths to the benchmark functions, so the fixtures must be on disk
 * before the benchmarks run. Each generator seeds its own BenchRandom with a constant; adding,
 * removing or reordering a draw changes the bytes that follow and makes results incomparable with
 * earlier ones.
 */
#include "CheckBench.h"

#include "BenchSupport.h"
#include "CheckListFile.h"
#include "StreetTable.h"

#include "AddressCheck.h"
#include "CheckList.h"

#include "names/NameKey.h"
#include "text/Csv.h"

#include "tables/RowFields.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace fs = std::filesystem;

namespace {
constexpr std::size_t StreetRows = 20'000; // about Roma's streets
// Upper limit of the shorter list, which shows beside the full one whether peak memory grows with
// the list's length.
constexpr std::size_t SmallRows = 100'000;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const fs::path& path, const char* mode) {
    File file(std::fopen(path.string().c_str(), mode));
    if (!file) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return file;
}

// The table of every comune's CAPs: about 8,000 comuni of made-up names, a few with accents,
// apostrophes or homonyms, one CAP each, and Roma with its 82.
std::string MakeComuniCaps() {
    // The repeated empty entries are weights: five of the twelve starts add nothing to the name.
    constexpr std::array<std::string_view, 12> Starts = {
        "", "", "", "", "", "SAN ", "SANT'", "CASTEL ", "MONTE", "BORGO ", "VILLA ", "ROCCA "};
    constexpr std::array<std::string_view, 24> Syllables = {
        "BA", "CO", "LI", "NO", "RA", "VE", "TO", "ZA", "GNA", "TTI", "MA", "RE",
        "SE", "DU", "PO", "FE", "GA", "LA", "MI", "NE", "SO",  "VI",  "TE", "RO"};
    // The accented endings are single bytes in the range that TitleCase can lower.
    constexpr std::array<std::string_view, 8> Ends = {"",     "",     "",       "",
                                                      "\xD9", "\xC0", " TERME", " D'ADDA"};
    constexpr std::array<std::string_view, 20> Provinces = {
        "AN", "BA", "BG", "BO", "CN", "CO", "FC", "FI", "GE", "LE",
        "MI", "NA", "PA", "PD", "PG", "SA", "TN", "TO", "VE", "VR"};
    BenchRandom r(0x4C4F43414C495441ULL);
    // Keyed by name and province, so a name may recur in another province, while a repeated pair
    // only replaces its CAP and the loop goes on until 8,000 distinct keys exist. The map's order
    // also fixes the order of the table.
    std::map<std::string, std::string> rows;
    while (rows.size() < 8'000) {
        std::string name(Starts[r.Below(Starts.size())]);
        const std::size_t syllables = 2 + r.Below(3);
        for (std::size_t i = 0; i < syllables; ++i) {
            name += Syllables[r.Below(Syllables.size())];
        }
        name += Ends[r.Below(Ends.size())];
        char cap[8];
        // The range is 1000 to 98999, padded to five digits: 1000 becomes "01000".
        std::snprintf(cap, sizeof cap, "%05u", static_cast<unsigned>(r.Below(98'000) + 1'000));
        rows[name + "\t" + std::string(Provinces[r.Below(Provinces.size())])] = cap;
    }
    std::string roma;
    // One field holds the 82 CAPs with blanks between them: "00118 00119" and so on to "00199".
    for (unsigned zone = 118; zone <= 199; ++zone) {
        roma += (roma.empty() ? "00" : " 00") + std::to_string(zone);
    }
    // RM is not among Provinces, so no made-up row can have taken this key, even if the syllables
    // happen to give ROMA.
    rows["ROMA\tRM"] = roma;
    std::string table;
    unsigned code = 1;
    for (const auto& [key, cap] : rows) {
        const std::size_t tab = key.find('\t');
        char istat[8];
        // Numbered in the map's order from "000001", so the code is unique to a row and
        // MakeComuniPlaces can use it to tell homonyms apart.
        std::snprintf(istat, sizeof istat, "%06u", code++);
        table +=
            key.substr(0, tab) + "\t" + cap + "\t" + key.substr(tab + 1) + "\t" + istat + "\r\n";
    }
    return table;
}

// The table of the localities inside the comuni: about as many as the real one has (8,900), of
// made-up names, each in a comune of the table of CAPs with its CAP or one of its own; one in
// twenty-five carries a comune's name, as about 340 real ones do.
std::string MakeComuniPlaces(const std::string& comuniCaps) {
    constexpr std::array<std::string_view, 8> Starts = {"",      "",     "",      "MARINA DI ",
                                                        "LIDO ", "SAN ", "CASE ", "PONTE "};
    constexpr std::array<std::string_view, 16> Syllables = {"CA", "DE", "FI",  "GO", "LU", "MO",
                                                            "NU", "PE", "QUA", "RI", "SU", "TA",
                                                            "VO", "ZE", "BRI", "STE"};
    struct Comune {
        std::string Name, Cap, Prov, Istat;
    };
    std::vector<Comune> comuni;
    RowStore store;
    store.LoadFromBytes(comuniCaps);
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const RowFieldViews f = SplitRowView(store.Row(i));
        // A CAP field may list several; the first five characters take the first, which for Roma
        // is "00118". The comune's code comes back in Extra, the fourth column.
        comuni.push_back({std::string(f.Place), std::string(f.Cap.substr(0, 5)),
                          std::string(f.Prov), std::string(f.Extra)});
    }
    BenchRandom r(0x4652415A494F4E49ULL);
    std::map<std::string, std::string> rows; // name and code -> the rest of the row
    while (rows.size() < 8'800) {
        const Comune& c = comuni[r.Below(comuni.size())];
        std::string name;
        if (r.Percent(4)) {
            name = comuni[r.Below(comuni.size())].Name;
        } else {
            name = Starts[r.Below(Starts.size())];
            const std::size_t syllables = 2 + r.Below(3);
            for (std::size_t i = 0; i < syllables; ++i) {
                name += Syllables[r.Below(Syllables.size())];
            }
        }
        std::string cap = c.Cap;
        if (r.Percent(30)) {
            char own[8];
            std::snprintf(own, sizeof own, "%05u", static_cast<unsigned>(r.Below(98'000) + 1'000));
            cap = own;
        }
        // The code in the key lets one name stand in several comuni; the same name drawn twice for
        // one comune replaces its row and does not count towards the 8,800.
        rows[name + "\t" + c.Istat] = cap + "\t" + c.Prov + "\t" + c.Istat;
    }
    std::string table;
    for (const auto& [key, rest] : rows) {
        table += key.substr(0, key.find('\t')) + "\t" + rest + "\r\n";
    }
    return table;
}

// Roma's street table: as many streets as Roma has, each name once, written as the importer
// writes them. The names and kinds come from the bench's street table, joined in pairs to
// give that many names; one street in ten spans two or three CAPs and carries the importer's
// house-number runs.
std::string MakeRomaStreets() {
    RowStore store;
    store.LoadFromBytes(MakeStreetTable(StreetRows));
    std::vector<std::string> names;
    std::vector<std::string> kinds;
    std::map<std::string, bool> seen;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const std::string_view place = SplitRowView(store.Row(i)).Place;
        // Places read "NAME (KIND)". For "ROMA (VIA)" open is 4 and the size 10, so the name is
        // the first 4 characters and the kind the 10 - 4 - 3 = 3 characters from position 6.
        const auto open = place.find(" (");
        const std::string name(place.substr(0, open));
        if (!seen[NameKey(name)]) {
            seen[NameKey(name)] = true;
            names.push_back(name);
        }
        // Added for repeated names too, so that drawing from kinds keeps the proportions of the
        // source table.
        kinds.emplace_back(place.substr(open + 2, place.size() - open - 3));
    }
    BenchRandom r(0x524F4D41ULL);
    std::map<std::string, std::vector<std::string>> rows; // place -> CAPs, in name order
    // The first names.size() rounds use the names as they are, later ones append a second name
    // drawn at random. The limit of 80,000 rounds ends the loop even if the pairs give too few new
    // names.
    for (std::size_t i = 0; rows.size() < StreetRows && i < StreetRows * 4; ++i) {
        std::string name = names[i % names.size()];
        if (i >= names.size()) {
            name += " " + names[r.Below(names.size())];
        }
        // The plain names are already marked as seen by the loop above, so the test on i keeps
        // them from being skipped; only joined names can be rejected as duplicates.
        if (seen[NameKey(name)] && i >= names.size()) {
            continue;
        }
        seen[NameKey(name)] = true;
        std::vector<std::string>& caps = rows[name + " (" + kinds[r.Below(kinds.size())] + ")"];
        const std::size_t count = r.Percent(10) ? 2 + r.Below(2) : 1;
        // Draws until the street has the wanted number of different CAPs, all from 00118 to 00199,
        // the same range that MakeComuniCaps gives Roma.
        while (caps.size() < count) {
            char cap[8];
            std::snprintf(cap, sizeof cap, "00%03u", static_cast<unsigned>(118 + r.Below(82)));
            if (std::find(caps.begin(), caps.end(), cap) == caps.end()) {
                caps.emplace_back(cap);
            }
        }
    }
    std::string table;
    for (const auto& [place, caps] : rows) {
        for (std::size_t j = 0; j < caps.size(); ++j) {
            table += place + "\t" + caps[j] + "\tRM\t";
            if (caps.size() > 1) {
                // Gives each CAP of the street its own hundred of house numbers: the second (j =
                // 1) gets "disp. 101-199; pari 102-198". A street with one CAP leaves the field
                // empty.
                const int base = static_cast<int>(j) * 100;
                table += "disp. " + std::to_string(base + 1) + "-" + std::to_string(base + 99) +
                         "; pari " + std::to_string(base + 2) + "-" + std::to_string(base + 98);
            }
            table += "\r\n";
        }
    }
    return table;
}

// Expects capitals in a single-byte encoding. A capital stays as it is after anything that is not
// a capital, so an apostrophe starts a new word too: "SANT'ANNA" becomes "Sant'Anna".
std::string TitleCase(std::string_view upper) {
    std::string text;
    bool start = true;
    for (const char c : upper) {
        const auto u = static_cast<unsigned char>(c);
        // 0xD7 is the multiplication sign, which sits among the accented capitals and has no lower
        // case; for the others the small letter is 32 higher.
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
        text += static_cast<char>(letter && !start ? u + 32 : u);
        start = !letter;
    }
    return text;
}

void FloorRead(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        // Opened inside the timed loop, as CheckListFile opens its files, so that each iteration
        // starts at the first byte and both benchmarks pay for opening.
        const File in = Open(path, "rb");
        CsvReader stream(in.get());
        stream.SetSeparator(';');
        CsvRecordView record;
        std::size_t fields = 0;
        while (stream.Next(record)) {
            fields += record.Fields.size();
        }
        // Keeps the compiler from dropping the count, and with it work whose result nothing else
        // uses.
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(path)));
}

void CheckRun(benchmark::State& state, const std::string& path, const fs::path& programDir) {
    // Lands beside the list, as addresses-1000000.checked.csv for addresses-1000000.csv, and is
    // overwritten by each iteration.
    const fs::path out = fs::path(path).replace_extension(".checked.csv");
    CheckSummary summary;
    for (auto _ : state) {
        summary = CheckListFile(programDir, path, out.string());
    }
    // The share of rows that got a CAP: the list is checked, not only read.
    const auto count = [&summary](Outcome o) {
        return static_cast<double>(summary.Counts[static_cast<std::size_t>(o)]);
    };
    state.counters["with_cap"] =
        (count(Outcome::Ok) + count(Outcome::Completed) + count(Outcome::Different)) /
        static_cast<double>(summary.Rows);
    // The same measure as in FloorRead, the list's bytes and not those written, so the two rates
    // can be compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(path)));
}

// Runs the memory probe on a list in a process of its own; its peak resident size in bytes.
double ProbePeakBytes(const fs::path& programDir, const std::string& list) {
    const std::optional<std::string> out =
        RunForOutput({ZIPLO_BENCH_CHECK_MEMORY_EXE, programDir.string(), list});
    // rfind from position 0 tests for the prefix alone.
    if (!out || out->rfind("peak_bytes=", 0) != 0) {
        throw std::runtime_error("the check memory probe failed on " + list);
    }
    // stod stops at the blank before the next figure: "peak_bytes=52428800 list_bytes=900" gives
    // 52428800.
    return std::stod(out->substr(std::string_view("peak_bytes=").size()));
}

void ProgramMemory(benchmark::State& state, const fs::path& programDir, const std::string& list) {
    for (auto _ : state) {
        try {
            state.counters["peak_MB"] = ProbePeakBytes(programDir, list) / 1e6;
            state.counters["list_MB"] = static_cast<double>(fs::file_size(list)) / 1e6;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
}

std::string ListPath(const fs::path& programDir, std::size_t rows) {
    // The lists lie beside the program directory, not in it: DIR/check-program gives
    // DIR/addresses-1000000.csv.
    return (programDir.parent_path() / ("addresses-" + std::to_string(rows) + ".csv")).string();
}
} // namespace

void WriteAddressList(const std::string& path, std::size_t rows, const std::string& comuniCaps,
                      const std::string& streets) {
    struct Comune {
        std::string Name, Cap, Prov;
    };
    std::vector<Comune> comuni;
    RowStore store;
    store.LoadFromBytes(comuniCaps);
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const RowFieldViews f = SplitRowView(store.Row(i));
        // Roma has many CAPs where a Comune here needs one; its addresses come from the street
        // table instead.
        if (f.Place != "ROMA") {
            comuni.push_back({std::string(f.Place), std::string(f.Cap), std::string(f.Prov)});
        }
    }
    struct Street {
        std::string Text;
        std::string Cap;
        int Base = 0; // the first odd number of its run, 0 without runs
    };
    std::vector<Street> roads;
    store.LoadFromBytes(streets);
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const RowFieldViews f = SplitRowView(store.Row(i));
        const auto open = f.Place.find(" (");
        const std::string_view name = f.Place.substr(0, open);
        const std::string_view kind = f.Place.substr(open + 2, f.Place.size() - open - 3);
        int base = 0;
        if (f.Extra.substr(0, 6) == "disp. ") {
            // stoi stops at the dash: "disp. 101-199; pari 102-198" gives 101.
            base = std::stoi(std::string(f.Extra.substr(6)));
        }
        // The kind goes first, as in a written address: "ROMA (VIA)" becomes "Via Roma".
        roads.push_back({TitleCase(kind) + " " + TitleCase(name), std::string(f.Cap), base});
    }
    BenchRandom r(0x41444452455353ULL);
    std::string text = "Cliente;Indirizzo;CAP;Comune;Provincia\r\n";
    const File file = Open(path, "wb");
    for (std::size_t i = 0; i < rows; ++i) {
        std::string cap;
        // One client in ten is quoted and holds a comma, so that the reader's handling of quotes
        // is measured too.
        text += r.Percent(10) ? "\"Cliente " + std::to_string(i) + ", s.r.l.\";"
                              : "Cliente " + std::to_string(i) + ";";
        if (r.Percent(60)) {
            const Comune& c = comuni[r.Below(comuni.size())];
            cap = c.Cap;
            text += "Piazza Municipio 1;";
            // About 30% have no CAP, 59.5% (85% of the remaining 70%) the right one and 10.5%
            // "99999", which lies above the highest made-up CAP, 98999.
            text += r.Percent(30) ? "" : r.Percent(85) ? cap : "99999";
            text += ";" + (r.Percent(50) ? TitleCase(c.Name) : c.Name) + ";";
            text += r.Percent(70) ? c.Prov : "";
        } else {
            const Street& s = roads[r.Below(roads.size())];
            // Adds at most 96, so a base of 101 gives 101 to 197, inside both the odd run 101-199
            // and the even run 102-198 and thus true to the street's CAP.
            const int number = s.Base > 0 ? s.Base + static_cast<int>(r.Below(97))
                                          : 1 + static_cast<int>(r.Below(200));
            const bool via = s.Text.rfind("Via ", 0) == 0;
            // One in five of the streets that begin with "Via " is shortened, "Via Roma" to "V.
            // Roma", so that the checker meets abbreviations.
            text += via && r.Percent(20) ? "V. " + s.Text.substr(4) : s.Text;
            text += (r.Percent(30) ? ", " : " ") + std::to_string(number) + ";";
            text += r.Percent(50) ? "" : s.Cap;
            text += ";Roma;RM";
        }
        text += "\r\n";
        // Writing out at about 1 MiB keeps memory from growing with the number of rows.
        if (text.size() > (std::size_t{1} << 20)) {
            std::fwrite(text.data(), 1, text.size(), file.get());
            text.clear();
        }
    }
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
        std::fflush(file.get()) != 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

CheckBenchmarks::CheckBenchmarks(const fs::path& dir, std::size_t rows)
    : m_programDir(dir / "check-program"), m_rows(rows), m_smallRows(std::min(rows, SmallRows)) {
    // Makes the parent directory as well, where the lists go.
    fs::create_directories(m_programDir);
    const std::string comuniCaps = MakeComuniCaps();
    const std::string roma = MakeRomaStreets();
    WriteBenchFile((m_programDir / std::string(ComuniCapTable)).string(), comuniCaps);
    WriteBenchFile((m_programDir / std::string(ComuniPlacesTable)).string(),
                   MakeComuniPlaces(comuniCaps));
    WriteBenchFile((m_programDir / "roma.txt").string(), roma);
    for (const std::size_t n : {m_smallRows, m_rows}) {
        WriteAddressList(ListPath(m_programDir, n), n, comuniCaps, roma);
    }
}

std::string CheckBenchmarks::List(std::size_t rows) const {
    return ListPath(m_programDir, rows);
}

std::string CheckBenchmarks::WriteList(std::size_t rows) const {
    const std::string path = List(rows);
    // The constructor does not keep the tables' text, so it is read back from disk, in binary so
    // that the bytes match. As WriteAddressList starts from its own seed, the list equals the one
    // the constructor would write for that length, and an existing one is replaced.
    const auto read = [this](std::string_view name) {
        const File file = Open(m_programDir / std::string(name), "rb");
        std::string bytes;
        char buffer[65536];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
            bytes.append(buffer, got);
        }
        return bytes;
    };
    WriteAddressList(path, rows, read(ComuniCapTable), read("roma.txt"));
    return path;
}

std::vector<std::string> CheckBenchmarks::Register() {
    const std::string n = "/" + std::to_string(m_rows);
    const std::string list = ListPath(m_programDir, m_rows);
    benchmark::RegisterBenchmark(("check_floor" + n).c_str(), FloorRead, list)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("check_run" + n).c_str(), CheckRun, list, m_programDir)
        ->Unit(benchmark::kMillisecond);
    std::vector<std::string> names = {"check_floor" + n, "check_run" + n};
    for (const std::size_t rows : {m_smallRows, m_rows}) {
        const std::string name = "check_memory/" + std::to_string(rows);
        benchmark::RegisterBenchmark(name.c_str(), ProgramMemory, m_programDir,
                                     ListPath(m_programDir, rows))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(1);
        names.push_back(name);
    }
    return names;
}
