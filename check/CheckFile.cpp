/*
 * Runs the ziplo-check command on a CSV list, writing each row back as it came, followed by what
 * the checker found. RunZiploCheck settles the two paths, opens the input, has the table
 * directories located, then makes the output as a NewFile, which takes the target's place only in
 * Commit. In between, CheckCsv reads the records in order, finds the columns in the first one that
 * is not blank, passes fields to the checker through a FieldReader and collects output in a buffer
 * that Flush empties. Failures climb as CheckError to RunZiploCheck, and the unfinished output is
 * removed on the way.
 */
#include "CheckFile.h"

#include "CsvStream.h"

#include "Cp1252Text.h"
#include "CsvReader.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {
// The largest size_t, so it can never be the index of a real field.
constexpr std::size_t NoColumn = static_cast<std::size_t>(-1);
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// 1,048,576 bytes: output is written in blocks of about this size instead of row by row.
constexpr std::size_t FlushAt = std::size_t{1} << 20;

// What one column may be called. The order of Headers matters: FindColumns takes the first name
// that is present, wherever it stands in the row.
struct Role {
    const char* Name;
    std::vector<std::string_view> Headers; // header keys, most usual first
};

// Columns by their header's key (NameKey: "Città" is CITTA, "Prov." is PROV).
const Role Roles[] = {
    {"comune", {"COMUNE", "CITTA", "LOCALITA"}},
    {"province", {"PROVINCIA", "PROV"}},
    {"CAP", {"CAP"}},
    {"street", {"INDIRIZZO", "VIA", "ADDRESS"}},
    {"house number", {"CIVICO", "NUMERO"}},
};
// These are indexes into Roles, so the two must keep the same order. RoleCount also sizes the
// column array and the buffers of FieldReader; a new role needs an entry in both places.
enum RoleIndex { ComuneColumn, ProvinceColumn, CapColumn, StreetColumn, NumberColumn, RoleCount };

// The text as cp1252: UTF-8 is converted, anything else is taken as cp1252 already. Told field
// by field, so that a list that mixes the two still reads.
std::string_view AsCp1252(std::string_view text, std::string& scratch) {
    // Most fields are plain ASCII: eight bytes at a time tell.
    std::uint64_t high = 0;
    // The bytes are ORed together, so one pass without branches on their values tells whether any
    // has its top bit set. memcpy reads the word without needing text to be aligned.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    for (; i < text.size(); ++i) {
        high |= static_cast<unsigned char>(text[i]);
    }
    // The mask picks the top bit of each of the eight bytes. The result views either text itself
    // or scratch, so both must outlive its use.
    const bool plain = (high & 0x8080808080808080ULL) == 0;
    if (plain || DetectEncoding(text) != TextEncoding::Utf8) {
        return text;
    }
    scratch = Utf8ToCp1252(text).Bytes;
    return scratch;
}

// cp1252 as UTF-8, for messages on the terminal.
std::string ShownText(std::string_view cp1252) {
    std::string text;
    for (const char c : cp1252) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            text += c;
        } else if (u >= 0xA0) {
            // From 0xA0 up, cp1252 codes equal their Unicode code points, which take two bytes in
            // UTF-8. For à, 0xE0 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x20 = 0xA0.
            text += static_cast<char>(0xC0 | (u >> 6));
            text += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // 0x80 to 0x9F do not match Unicode code points in cp1252, so they show as a question
            // mark.
            text += '?';
        }
    }
    return text;
}

// Gives a record's fields as cp1252 text. Unquoting and converting need storage, which is a ring
// of RoleCount slots: a returned view stays good until RoleCount more fields have been fetched,
// enough for the five fields of one address to be held together.
class FieldReader {
public:
    std::string_view Get(const CsvRecordView& record, std::size_t column) {
        // A role without a column and a row too short to reach it both read as an empty field, and
        // neither uses up a slot.
        if (column == NoColumn || column >= record.Fields.size()) {
            return {};
        }
        std::string_view text = FieldText(record.Fields[column], m_unquoted[m_next]);
        text = AsCp1252(text, m_converted[m_next]);
        m_next = (m_next + 1) % m_unquoted.size();
        return text;
    }

private:
    std::array<std::string, RoleCount> m_unquoted;
    std::array<std::string, RoleCount> m_converted;
    std::size_t m_next = 0;
};

// Finds the column of each role in the header and adds a line such as "CAP: Cap" to used for each
// one found. Only the comune is required; the other roles may stay NoColumn.
std::array<std::size_t, RoleCount> FindColumns(const CsvRecordView& header,
                                               std::vector<std::string>& used) {
    std::vector<std::string> keys;
    std::vector<std::string> shown;
    FieldReader reader;
    for (std::size_t i = 0; i < header.Fields.size(); ++i) {
        const std::string_view text = reader.Get(header, i);
        // Key and shown text are both made before the next Get, since a header with more than
        // RoleCount fields reuses the slots.
        keys.push_back(NameKey(text));
        shown.push_back(ShownText(text));
    }
    std::array<std::size_t, RoleCount> columns;
    columns.fill(NoColumn);
    std::vector<bool> taken(keys.size(), false);
    for (std::size_t role = 0; role < RoleCount; ++role) {
        // The names are the outer loop, so a better name beats an earlier position: in
        // "Via;Indirizzo" the street is column 1, because INDIRIZZO is tried before VIA. Among
        // columns with the same key the leftmost wins.
        for (const std::string_view name : Roles[role].Headers) {
            for (std::size_t i = 0; i < keys.size() && columns[role] == NoColumn; ++i) {
                if (!taken[i] && keys[i] == name) {
                    columns[role] = i;
                    taken[i] = true;
                    used.push_back(std::string(Roles[role].Name) + ": " + shown[i]);
                }
            }
        }
    }
    if (columns[ComuneColumn] == NoColumn) {
        std::string list;
        for (const std::string& s : shown) {
            list += (list.empty() ? "" : ", ") + s;
        }
        throw CheckError("no comune column: the header has " + list +
                         "; the comune is looked for under comune, citt\xC3\xA0, localit\xC3\xA0");
    }
    return columns;
}

// Writes the buffer out and empties it. A short count from fwrite is an error, as when the disk is
// full.
void Flush(std::string& buffer, std::FILE* out) {
    if (!buffer.empty() && std::fwrite(buffer.data(), 1, buffer.size(), out) != buffer.size()) {
        throw CheckError(std::string("write error: ") + std::strerror(errno));
    }
    buffer.clear();
}

// A new file beside the target that takes its place only once it is whole; removed otherwise.
class NewFile {
public:
    // The temporary name is the target's plus a suffix, so both lie in one directory and the
    // rename in Commit stays within one file system.
    explicit NewFile(const fs::path& target) : m_target(target) {
        std::string name = target.string() + ".tmp-XXXXXX";
#ifndef _WIN32
        // mkstemp replaces the six X's inside name, so from here on name is the real path of the
        // file.
        const int fd = ::mkstemp(name.data());
        if (fd < 0) {
            throw CheckError("cannot write " + target.string() + ": " + std::strerror(errno));
        }
        // mkstemp makes a private file; the list gets the mode an ordinary new file would.
        struct stat old {};
        // An existing target hands its permission bits on to the file that will replace it.
        mode_t mode = 0;
        if (::stat(target.c_str(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            // umask can only be read by setting it, hence the second call to put it back. With a
            // mask of 022, 0666 becomes 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd, mode);
        m_file = ::fdopen(fd, "wb");
        if (m_file == nullptr) {
            ::close(fd);
        }
#else
        std::random_device random;
        // Here the six X's are cut off and a random number takes their place; the x in the mode
        // makes fopen fail if that name already exists.
        name.resize(name.size() - 6);
        name += std::to_string(random() % 1000000);
        m_file = std::fopen(name.c_str(), "wbx");
#endif
        if (m_file == nullptr) {
            // The reason is copied first, because removing the file may change errno.
            const std::string reason = std::strerror(errno);
            std::error_code ignored;
            fs::remove(name, ignored);
            throw CheckError("cannot write " + target.string() + ": " + reason);
        }
        // Set only once the file is open, as a non-empty m_path is what tells the destructor to
        // remove it.
        m_path = name;
    }
    ~NewFile() {
        if (m_file != nullptr) {
            // Closed before it is removed, since Windows does not delete a file that is held open
            // this way.
            std::fclose(m_file);
        }
        if (!m_path.empty()) {
            std::error_code ignored;
            fs::remove(m_path, ignored);
        }
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    std::FILE* File() const {
        return m_file;
    }

    // Finishes the file and moves it over the target; to be called once, after the last write. If
    // a step fails it throws, the target keeps its old content and the destructor removes the
    // temporary file.
    void Commit() {
        bool written = std::fflush(m_file) == 0;
#ifndef _WIN32
        // The data is forced to disk before the rename, so that the target's name does not come to
        // stand for content still unwritten.
        written = written && ::fsync(::fileno(m_file)) == 0;
#endif
        const int error = errno;
        // fclose stands first in the condition so that it runs even after a failed flush. Clearing
        // m_file then keeps the destructor from closing it again.
        written = std::fclose(m_file) == 0 && written;
        m_file = nullptr;
        if (!written) {
            throw CheckError("cannot write " + m_target.string() + ": " + std::strerror(error));
        }
        std::error_code ec;
        fs::rename(m_path, m_target, ec);
        if (ec) {
            throw CheckError("cannot write " + m_target.string() + ": " + ec.message());
        }
        // The file now lives under the target's name, and an empty path leaves the destructor
        // nothing to remove.
        m_path.clear();
    }

private:
    fs::path m_target;
    fs::path m_path;
    std::FILE* m_file = nullptr;
};

class InputFile {
public:
    explicit InputFile(const fs::path& path) {
        std::error_code ec;
        // Asked beforehand because on some systems fopen opens a directory for reading and only
        // the reads fail.
        if (fs::is_directory(path, ec)) {
            throw CheckError("cannot read " + path.string() + ": it is a directory");
        }
        m_file = std::fopen(path.string().c_str(), "rb");
        if (m_file == nullptr) {
            throw CheckError("cannot read " + path.string() + ": " + std::strerror(errno));
        }
    }
    ~InputFile() { std::fclose(m_file); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    std::FILE* File() const { return m_file; }

private:
    std::FILE* m_file = nullptr;
};

// Reads a whole table into memory. A path that is no regular file gives nullopt, which lets
// TablesIn try the next directory; a file that exists but cannot be read throws, so the fallback
// does not hide it.
std::optional<std::string> ReadTable(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (file == nullptr) {
        throw CheckError("cannot read " + path.string() + ": " + std::strerror(errno));
    }
    std::string bytes;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        throw CheckError("cannot read " + path.string());
    }
    return bytes;
}

constexpr std::string_view Usage =
    "usage: ziplo-check IN.csv [OUT.csv]\n"
    "  IN.csv   a list of addresses with a header row: a comune column (comune, citt\xC3\xA0,"
    " localit\xC3\xA0) and, where there are, provincia, cap, indirizzo (or via) and civico\n"
    "  OUT.csv  where the list goes with the columns \"CAP ZIPLO\", \"Prov. ZIPLO\" and \"Esito\""
    " added (default: IN-checked.csv beside IN)\n";
} // namespace

CheckSummary CheckCsv(std::FILE* in, std::FILE* out, AddressChecker& checker,
                      const CheckProgress& progress) {
    CsvStream stream(in);
    std::string_view head;
    try {
        head = stream.Peek();
    } catch (const CsvError& e) {
        throw CheckError(e.what());
    }
    if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF") {
        throw CheckError("the list is UTF-16 text; save it as CSV (UTF-8 or Windows) first");
    }
    std::string buffer;
    buffer.reserve(FlushAt + 4096);
    // The mark is copied to the output and skipped in the input. Left in place, it would become
    // part of the first header's text and that column might not be recognised.
    if (head.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        buffer.append(ByteOrderMark);
        stream.Skip(ByteOrderMark.size());
        head.remove_prefix(ByteOrderMark.size());
    }
    CheckSummary summary;
    const char detected = DetectSeparator(head);
    // With no separator detected, as may happen with a single column, a semicolon is used. It is
    // set before the first Next, which splits by it.
    summary.Separator = detected != 0 ? detected : ';';
    const char sep = summary.Separator;
    stream.SetSeparator(sep);

    CsvRecordView record;
    std::array<std::size_t, RoleCount> columns{};
    std::size_t headerFields = 0;
    bool header = false;
    FieldReader reader;
    while (stream.Next(record)) {
        // Blank lines are passed on and not counted, also ahead of the header, so the header is
        // the first record that holds something.
        if (record.Blank()) {
            buffer.append(record.LineEnd);
            continue;
        }
        buffer.append(record.Text);
        if (!header) {
            columns = FindColumns(record, summary.ColumnsUsed);
            headerFields = record.Fields.size();
            header = true;
            buffer.append(1, sep).append("CAP ZIPLO").append(1, sep).append("Prov. ZIPLO");
            buffer.append(1, sep).append("Esito").append(record.LineEnd);
            continue;
        }
        Address address;
        address.Comune = reader.Get(record, columns[ComuneColumn]);
        address.Province = reader.Get(record, columns[ProvinceColumn]);
        address.Cap = reader.Get(record, columns[CapColumn]);
        address.Street = reader.Get(record, columns[StreetColumn]);
        address.Number = reader.Get(record, columns[NumberColumn]);
        const CheckResult result = checker.Check(address);
        // A short row is padded so that the added columns stand under their headers.
        for (std::size_t i = record.Fields.size(); i < headerFields; ++i) {
            buffer += sep;
        }
        buffer.append(1, sep).append(result.Cap).append(1, sep).append(result.Prov);
        buffer.append(1, sep).append(OutcomeText(result.Result)).append(record.LineEnd);
        ++summary.Counts[static_cast<std::size_t>(result.Result)];
        ++summary.Rows;
        // Reported one row late: row 100,001 reports 100,000. The second condition keeps row 1
        // out, whose remainder is 1 too, and a list of exactly 100,000 rows reports nothing.
        if (summary.Rows % ProgressEvery == 1 && summary.Rows > ProgressEvery && progress) {
            progress(summary.Rows - 1, stream.BytesConsumed());
        }
        if (buffer.size() >= FlushAt) {
            Flush(buffer, out);
        }
    }
    if (!header) {
        throw CheckError("the list is empty: it has no header row");
    }
    Flush(buffer, out);
    return summary;
}

TableSource TablesIn(const TableDirs& dirs) {
    // dirs is captured by value, so the returned source does not depend on the caller's object.
    // When neither directory has the table the result is nullopt.
    return [dirs](std::string_view name) -> std::optional<std::string> {
        if (auto own = ReadTable(dirs.User / name)) {
            return own;
        }
        return ReadTable(dirs.Program / name);
    };
}

int RunZiploCheck(const std::vector<std::string>& args, const std::function<TableDirs()>& locate,
                  std::ostream& err) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            err << Usage;
            return 0;
        }
        // A lone "-" is not taken for an option and passes as a file name.
        if (arg.size() > 1 && arg.front() == '-') {
            err << "ziplo-check: unknown option " << arg << "\n" << Usage;
            return 2;
        }
    }
    if (args.empty() || args.size() > 2 || args[0].empty() ||
        (args.size() == 2 && args[1].empty())) {
        err << Usage;
        return 2;
    }
    std::error_code ec;
    const fs::path in = fs::absolute(args[0], ec);
    fs::path out;
    if (args.size() == 2) {
        out = fs::absolute(args[1], ec);
    } else {
        // "/data/list.csv" becomes "/data/list-checked.csv"; a name without an extension just
        // gains "-checked".
        out = in.parent_path() / (in.stem().string() + "-checked" + in.extension().string());
    }
    // The first test catches one path spelled in two ways, the second one file reached through
    // links. An output that does not exist yet makes equivalent return false, and the run goes on.
    if (in.lexically_normal() == out.lexically_normal() || fs::equivalent(in, out, ec)) {
        err << "ziplo-check: " << out.string()
            << " is the input itself; the input is never overwritten, give another output\n";
        return 2;
    }
    try {
        if (fs::is_directory(out, ec)) {
            throw CheckError("cannot write " + out.string() + ": it is a directory");
        }
        const InputFile input(in);
        TableDirs dirs;
        try {
            dirs = locate();
        } catch (const std::exception& e) {
            throw CheckError(std::string("cannot find the program's directory: ") + e.what());
        }
        AddressChecker checker(TablesIn(dirs));
        // Made only after the input has opened and locate has returned, so those failures leave no
        // temporary file behind.
        NewFile output(out);
        const std::uintmax_t size = fs::file_size(in, ec);
        const auto progress = [&](std::size_t rows, std::uint64_t bytes) {
            err << "ziplo-check: " << rows << " rows checked";
            // file_size gives the largest value on failure and zero would divide by zero; in both
            // cases the percentage is left out. Otherwise 1,500 bytes of 6,000 show as 25%.
            if (size > 0 && size != static_cast<std::uintmax_t>(-1)) {
                err << " (" << bytes * 100 / size << "%)";
            }
            err << "\n" << std::flush;
        };
        CheckSummary summary;
        try {
            summary = CheckCsv(input.File(), output.File(), checker, progress);
        } catch (const CsvError& e) {
            throw CheckError(in.string() + ": " + e.what());
        } catch (const CheckError& e) {
            throw CheckError(in.string() + ": " + e.what());
        }
        // Reached only when the whole list was checked. A throw before this leaves an earlier
        // output file as it was.
        output.Commit();

        std::string used;
        for (const std::string& c : summary.ColumnsUsed) {
            used += "; " + c;
        }
        err << "ziplo-check: read " << in.string() << " (separator \"" << summary.Separator << "\""
            << used << ")\n"
            << "rows read: " << summary.Rows << "\n";
        // The outcomes' values must run from 0 without gaps, as the same number indexes Counts
        // here and in CheckCsv.
        for (std::size_t i = 0; i < OutcomeCount; ++i) {
            err << "  " << OutcomeText(static_cast<Outcome>(i)) << ": " << summary.Counts[i]
                << "\n";
        }
        err << "written: " << out.string() << "\n";
        return 0;
    } catch (const CheckError& e) {
        err << "ziplo-check: " << e.what() << "\n";
        return 1;
    }
}
