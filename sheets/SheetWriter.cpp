/*
 * Builds an .xlsx workbook with libxlsxwriter in a temporary file, then reads that file back and
 * passes its bytes to the caller. The constructor starts the workbook and its one sheet; Cell and
 * Text write cells, and note in the shared Book the last row and the widest text of each column.
 * SetHeader only records the header, because the filter's range and the column widths are known
 * once the rows are in, and Finish applies them. Finish comes last and once: it closes the
 * workbook, after which the sheet can't be written to.
 */
#include "SheetWriter.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <tuple>

namespace fs = std::filesystem;

namespace ziplo {

namespace {
// A cell holds at most this many characters (Excel's limit, which the library keeps).
constexpr std::size_t CellCharacters = 32'767;
// Column widths, in characters: as wide as the widest text, within these.
constexpr std::size_t NarrowestColumn = 6;
constexpr std::size_t WidestColumn = 60;

[[noreturn]] void Refuse(std::string_view what, lxw_error error) {
    throw SheetError(std::string(what) + ": " + lxw_strerror(error));
}

// A name for the workbook being made, of this process alone.
fs::path FreshPath(const fs::path& folder) {
    // Shared by every writer in the process, so two made at the same instant still get different
    // names.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return folder / ("ziplo-" + std::to_string(random()) + "-" + std::to_string(now) + "-" +
                     std::to_string(counter++) + ".xlsx");
}

// A text's width in characters: the longest of its lines, in code points.
std::size_t WidthOf(std::string_view text) {
    std::size_t widest = 0;
    std::size_t line = 0;
    for (const char c : text) {
        if (c == '\n') {
            widest = std::max(widest, line);
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "é" takes
            // two bytes but adds one.
            line = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++line;
        }
    }
    // The last line has no line break to close it, so it is compared here. "ab\ncdef" gives 4.
    return std::max(widest, line);
}

std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// "2025-03-01" or "2025-03-01T08:30:00.5": a date Excel can hold (from 1900 on).
bool ReadDate(std::string_view text, lxw_datetime& date) {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    double second = 0;
    // Reads a field of fixed length at a fixed place, and fails if the text is too short or
    // parsing stops early: "3-" is no month.
    const auto number = [&text](std::size_t at, std::size_t length, int& value) {
        if (text.size() < at + length) {
            return false;
        }
        const char* begin = text.data() + at;
        const auto [end, error] = std::from_chars(begin, begin + length, value);
        return error == std::errc() && end == begin + length;
    };
    // The length is tested before text[4] and text[7] are read; number checks its own bounds.
    if (!number(0, 4, year) || text.size() < 10 || text[4] != '-' || !number(5, 2, month) ||
        text[7] != '-' || !number(8, 2, day)) {
        return false;
    }
    if (text.size() > 10) {
        if (text[10] != 'T' || !number(11, 2, hour) || text.size() < 19 || text[13] != ':' ||
            !number(14, 2, minute) || text[16] != ':') {
            return false;
        }
        // Everything after the minutes must parse as the seconds, fraction included. "00.5"
        // passes, while "00Z" stops at the Z and fails, and Cell then writes the date as text.
        const std::string_view seconds = text.substr(17);
        const auto [end, error] =
            std::from_chars(seconds.data(), seconds.data() + seconds.size(), second);
        if (error != std::errc() || end != seconds.data() + seconds.size()) {
            return false;
        }
    }
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second < 0 || second >= 60) {
        return false;
    }
    date = {year, month, day, hour, minute, second};
    return true;
}
} // namespace

// The state of one workbook from constructor to Finish, and the owner of its temporary file. It is
// a member of SheetWriter, so it is destroyed, and cleans up, even when the constructor throws
// halfway.
struct SheetWriter::Book {
    fs::path Path;
    std::string TempFolder;
    lxw_workbook* Workbook = nullptr;
    lxw_worksheet* Sheet = nullptr;
    bool Closed = false;
    std::vector<NumberFormat> Formats;
    // Formats already made, by number format and look, so that cells alike share one instead of
    // adding a new one to the workbook each time.
    std::map<std::tuple<std::uint16_t, bool, bool, std::uint32_t, std::uint32_t>, lxw_format*> Made;
    // The widest text written in each column, in characters; a column left at 0 keeps its default
    // width in Finish.
    std::vector<std::uint16_t> Widths;
    std::string Scratch;
    std::uint32_t LastRow = 0;
    bool HasHeader = false;
    std::uint32_t HeaderRow = 0;
    std::uint32_t HeaderLast = 0;

    ~Book() {
        // workbook_close frees the workbook itself, so it is freed here only when Finish never got
        // that far.
        if (!Closed && Workbook != nullptr) {
            lxw_workbook_free(Workbook);
        }
        std::error_code ec;
        // Removed whether or not the workbook was finished. The error code overload is used
        // because a destructor must not throw.
        fs::remove(Path, ec);
    }

    lxw_format* FormatFor(std::uint16_t format, const CellLook& look) {
        // An index outside Formats falls back to entry 0, which the constructor makes sure exists.
        if (format >= Formats.size()) {
            format = 0;
        }
        // A null format is the library's default, so plain cells add nothing to the workbook.
        if (format == 0 && look == CellLook{}) {
            return nullptr;
        }
        const auto key = std::make_tuple(format, look.Bold, look.HasFill, look.Fill, look.Ink);
        const auto found = Made.find(key);
        if (found != Made.end()) {
            return found->second;
        }
        lxw_format* made = workbook_add_format(Workbook);
        if (made == nullptr) {
            throw std::bad_alloc();
        }
        const NumberFormat& number = Formats[format];
        if (!number.Code.empty()) {
            // A format code takes precedence over the built-in number, as NumberFormat lays down.
            format_set_num_format(made, number.Code.c_str());
        } else if (number.BuiltIn != 0) {
            format_set_num_format_index(made, static_cast<std::uint8_t>(number.BuiltIn));
        }
        if (look.Bold) {
            format_set_bold(made);
        }
        if (look.HasFill) {
            format_set_pattern(made, LXW_PATTERN_SOLID);
            format_set_bg_color(made, look.Fill);
            format_set_font_color(made, look.Ink);
        }
        Made.emplace(key, made);
        return made;
    }

    void Widen(std::uint32_t column, std::size_t width) {
        if (column >= Widths.size()) {
            Widths.resize(column + 1, 0);
        }
        // Capped at 60 before the cast, so a very long text can't wrap around in 16 bits.
        const auto w = static_cast<std::uint16_t>(std::min(width, WidestColumn));
        Widths[column] = std::max(Widths[column], w);
    }

    void Check(lxw_error error, std::uint32_t row, std::uint32_t column) const {
        if (error != LXW_NO_ERROR) {
            Refuse("cannot write cell " + CellName(row, column), error);
        }
    }

    void WriteText(std::uint32_t row, std::uint32_t column, std::string_view text,
                   lxw_format* format) {
        // Checked before the library is called, so that the error names the cell and the limit.
        if (CodePoints(text) > CellCharacters) {
            throw SheetError("cell " + CellName(row, column) + " holds more than " +
                             std::to_string(CellCharacters) +
                             " characters, more than an .xlsx cell may hold");
        }
        // The library wants a null-terminated string, which a view does not promise. Reusing one
        // buffer saves an allocation per cell.
        Scratch.assign(text);
        Check(worksheet_write_string(Sheet, row, static_cast<lxw_col_t>(column), Scratch.c_str(),
                                     format),
              row, column);
        Widen(column, WidthOf(text));
    }
};

SheetWriter::SheetWriter(std::vector<NumberFormat> formats, std::string_view sheetName)
    : m_book(std::make_unique<Book>()) {
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    if (ec) {
        throw SheetError("no folder for temporary files: " + ec.message());
    }
    // Set before the workbook is begun, so that Book's destructor knows which file to remove if a
    // later step throws.
    m_book->Path = FreshPath(folder);
    m_book->TempFolder = folder.string();
    m_book->Formats = std::move(formats);
    // FormatFor falls back to index 0, so the list must hold at least one entry, here "General".
    if (m_book->Formats.empty()) {
        m_book->Formats.emplace_back();
    }

    lxw_workbook_options options{};
    // Each row is flushed once a later one begins, so memory stays flat but an earlier row can't
    // be written to again. This is why rows must come in rising order.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_book->TempFolder.data();
    options.use_zip64 = LXW_FALSE; // a checked list is far below 4 GB
    const std::string path = m_book->Path.string();
    m_book->Workbook = workbook_new_opt(path.c_str(), &options);
    if (m_book->Workbook == nullptr) {
        throw SheetError("cannot begin the checked workbook");
    }
    const std::string name(sheetName);
    // A name from elsewhere may break Excel's rules, as "A/B" does with its slash. It is then
    // replaced by a fixed one rather than failing the whole workbook.
    const bool valid = !name.empty() &&
                       workbook_validate_sheet_name(m_book->Workbook, name.c_str()) == LXW_NO_ERROR;
    m_book->Sheet = workbook_add_worksheet(m_book->Workbook, valid ? name.c_str() : "Elenco");
    if (m_book->Sheet == nullptr) {
        throw SheetError("cannot begin the checked workbook's sheet");
    }
}

SheetWriter::~SheetWriter() = default;

// Writes the cell as its own type where its text can be read as such. A number or date that can't
// be leaves the switch and is written as text, so its content is kept as it was.
void SheetWriter::Cell(std::uint32_t row, std::uint32_t column, const SheetCell& cell,
                       const CellLook& look) {
    Book& b = *m_book;
    b.LastRow = std::max(b.LastRow, row);
    lxw_format* format = b.FormatFor(cell.Format, look);
    const auto col = static_cast<lxw_col_t>(column);
    switch (cell.Type) {
    case CellType::Number: {
        double value = 0;
        const char* end = cell.Text.data() + cell.Text.size();
        const auto [stop, error] = std::from_chars(cell.Text.data(), end, value);
        // The whole text must be a number: "0.25" is written as one, but "12 kg" stops at the
        // space and becomes text. So does a value too large for a double.
        if (error == std::errc() && stop == end) {
            b.Check(worksheet_write_number(b.Sheet, row, col, value, format), row, column);
            b.Widen(column, cell.Text.size());
            return;
        }
        break;
    }
    case CellType::Boolean:
        // Only the exact text "TRUE" counts as true.
        b.Check(worksheet_write_boolean(b.Sheet, row, col, cell.Text == "TRUE" ? 1 : 0, format),
                row, column);
        b.Widen(column, cell.Text.size());
        return;
    case CellType::Date: {
        lxw_datetime date{};
        if (ReadDate(cell.Text, date)) {
            b.Check(worksheet_write_datetime(b.Sheet, row, col, &date, format), row, column);
            // A date is shown by its format, not by its text, so the width is that of "2025-03-01"
            // or "2025-03-01T08:30:00", without any fraction of a second.
            b.Widen(column, cell.Text.size() > 10 ? 19 : 10);
            return;
        }
        break;
    }
    // An error's code, such as "#N/A", is written as plain text.
    case CellType::Text:
    case CellType::Error:
        break;
    }
    b.WriteText(row, column, cell.Text, format);
}

void SheetWriter::Text(std::uint32_t row, std::uint32_t column, std::string_view text,
                       const CellLook& look) {
    Book& b = *m_book;
    b.LastRow = std::max(b.LastRow, row);
    b.WriteText(row, column, text, b.FormatFor(0, look));
}

void SheetWriter::SetHeader(std::uint32_t row, std::uint32_t lastColumn) {
    m_book->HasHeader = true;
    m_book->HeaderRow = row;
    m_book->HeaderLast = lastColumn;
}

// Applies the header and widths, closes the workbook, then streams the file. The temporary file
// stays until Book is destroyed.
void SheetWriter::Finish(const std::function<void(std::string_view)>& out) {
    Book& b = *m_book;
    if (b.HasHeader) {
        // The split lies above the row given, so a header in row 0 needs 1; column 0 freezes no
        // columns.
        worksheet_freeze_panes(b.Sheet, b.HeaderRow + 1, 0);
        // With no rows below the header, the range is the header row alone.
        const lxw_error error =
            worksheet_autofilter(b.Sheet, b.HeaderRow, 0, std::max(b.LastRow, b.HeaderRow),
                                 static_cast<lxw_col_t>(b.HeaderLast));
        if (error != LXW_NO_ERROR) {
            Refuse("cannot set the autofilter", error);
        }
    }
    for (std::size_t c = 0; c < b.Widths.size(); ++c) {
        if (b.Widths[c] == 0) {
            continue;
        }
        // The filter's button takes about two characters beside a header.
        const double width =
            static_cast<double>(std::max<std::size_t>(b.Widths[c], NarrowestColumn)) + 2;
        // A widest text of 3 characters gives 6 + 2 = 8, and one of 200, capped at 60, gives 62.
        worksheet_set_column(b.Sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width,
                             nullptr);
    }
    // Set before the call, since workbook_close frees the workbook even when it fails; otherwise
    // the destructor would free it a second time.
    b.Closed = true;
    const lxw_error closed = workbook_close(b.Workbook);
    b.Workbook = nullptr;
    if (closed != LXW_NO_ERROR) {
        Refuse("cannot make the checked workbook", closed);
    }
    std::FILE* file = std::fopen(b.Path.string().c_str(), "rb");
    if (file == nullptr) {
        throw SheetError("cannot read back the checked workbook");
    }
    std::vector<char> buffer(std::size_t{1} << 20);
    // out may throw, and so may the check below; the file is closed before the exception goes on
    // to the caller.
    try {
        for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) {
            out(std::string_view(buffer.data(), got));
        }
        // fread returns 0 both at the end and on a failure. Without this test, a failed read would
        // pass for a complete workbook.
        if (std::ferror(file)) {
            throw SheetError("cannot read back the checked workbook");
        }
    } catch (...) {
        std::fclose(file);
        throw;
    }
    std::fclose(file);
}

} // namespace ziplo
