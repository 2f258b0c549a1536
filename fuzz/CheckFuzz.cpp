// ziplo-check over any list: exit 0 with every input row written back unchanged (three columns
// added), or exit 1 with no output at all, never a file half written.
#include "FuzzFiles.h"

#include "CheckCommand.h"

#include "program/ProgramDir.h"
#include "text/Csv.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// A program directory with a few comuni, localities and a street table, made once.
const fs::path& ProgramDir() {
    // The lambda runs on the first input only; later inputs reuse the same directory and tables,
    // so nothing here may depend on the input.
    static const fs::path dir = [] {
        const fs::path d = FuzzTempDir("ziplo-check-fuzz-");
        WriteFile(d / "comuni-cap.txt", "BOLOGNA\t40124 40131 40133\tBO\t037006\r\n"
                                        "CALLIANO\t38060\tTN\t022035\r\n"
                                        "CALLIANO MONFERRATO\t14031\tAT\t005014\r\n"
                                        "FORL\xCC\t47121\tFC\t040012\r\n"
                                        "RIMINI\t47921 47922\tRN\t099014\r\n");
        WriteFile(d / "comuni-nomi.txt", "CALLIANO\t005014\tAT\tprecedente\r\n");
        WriteFile(d / "comuni-localita.txt", "MIRAMARE\t47924\tRN\t099014\r\n"
                                             "SAN MARTINO\t38060\tTN\t022035\r\n"
                                             "SAN MARTINO\t47922 47923\tRN\t099014\r\n");
        WriteFile(d / "bologna.txt", "AGUCCHI (VIA)\t40131\tBO\tdisp. 129-257; pari 102-300\r\n"
                                     "AGUCCHI (VIA)\t40133\tBO\tdisp. 1-127; pari 2-98\r\n"
                                     "CAVOUR (VIA)\t40124\tBO\t\r\n");
        SetProgramPath((d / "ziplo-check").string());
        return d;
    }();
    return dir;
}

// The two vectors run in parallel, one entry a record. They hold views that are used after the
// reader is gone, so the bytes given to ReadRecords must outlive them.
struct Records {
    std::vector<std::string_view> Texts;
    std::vector<std::string_view> LineEnds;
};

// No CsvError is caught here: a list the check accepted must also read back, so a throw escapes
// and stops the fuzzer.
Records ReadRecords(std::string_view bytes, char separator) {
    Records r;
    CsvReader reader(bytes);
    reader.SetSeparator(separator);
    CsvRecordView record;
    while (reader.Next(record)) {
        r.Texts.push_back(record.Text);
        r.LineEnds.push_back(record.LineEnd);
    }
    return r;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = ProgramDir();
    const std::string input(AsText(data, size));
    const fs::path in = dir / "list.csv";
    const fs::path out = dir / "list-checked.csv";
    WriteFile(in, input);
    // Clears the output of the previous input; otherwise a failed run would seem to have left a
    // file, and the count below would include it.
    fs::remove(out);
    const auto entries = [&dir] {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) {
            ++count;
        }
        return count;
    };
    // Counted once the list is in place and the old output gone, so a successful run must add
    // exactly one entry and a failed one none. This also catches a temporary file left behind
    // under another name.
    const std::size_t tablesAndInput = entries();
    std::ostringstream err;
    // Messages go to a string stream, which keeps them out of the fuzzer's own log.
    const int code = RunZiploCheck({in.string()}, FoundTables(), {stdin, stdout, &err});
    Require(code == 0 || code == 1, "exit 0 or 1");
    if (code == 1) {
        Require(!fs::exists(out), "a failed check leaves no output");
        Require(entries() == tablesAndInput, "and no new file beside it");
        return 0;
    }
    Require(entries() == tablesAndInput + 1, "the output and nothing else");
    const std::string written = ReadFile(out);
    // The input as the checker read it: after its byte-order mark, with its own separator.
    std::string_view body = input;
    std::string_view checked = written;
    // The mark is taken off both texts before they are split, so that it does not count as part of
    // the first field.
    if (body.substr(0, 3) == "\xEF\xBB\xBF") {
        body.remove_prefix(3);
        Require(checked.substr(0, 3) == "\xEF\xBB\xBF", "the byte-order mark is kept");
        checked.remove_prefix(3);
    }
    // The separator is detected on the input alone and used for both texts, since the added
    // columns could sway a second detection. When none is detected, a semicolon is used.
    const char detected = DetectSeparator(body);
    const char separator = detected != 0 ? detected : ';';
    const Records before = ReadRecords(body, separator);
    const Records after = ReadRecords(checked, separator);
    // This has to come before the loop, which indexes the records of both texts with one counter.
    Require(before.Texts.size() == after.Texts.size(), "every row written back");
    for (std::size_t i = 0; i < before.Texts.size(); ++i) {
        Require(after.LineEnds[i] == before.LineEnds[i], "its line end kept");
        // Every text starts with an empty one, so the prefix test below would let columns added to
        // a blank line through.
        if (before.Texts[i].empty()) {
            Require(after.Texts[i].empty(), "a blank line stays blank");
            continue;
        }
        // With a semicolon, a row "RIMINI;47921" must come back starting with those same 12
        // characters. A shorter output row fails too, because substr stops at its end. What the
        // added columns contain is not checked.
        Require(after.Texts[i].substr(0, before.Texts[i].size()) == before.Texts[i],
                "each row unchanged, the columns added after it");
    }
    return 0;
}
