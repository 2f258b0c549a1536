#pragma once

// A spreadsheet list (Office Open XML .xlsx, OpenDocument .ods) read one sheet at a time, row by
// row as the sheet inflates: only the workbook's table of shared strings is kept in memory, and
// a row's cells. A file is told by its content: a zip holding a workbook, whatever its name.
// Every read is bounded (see SheetLimits) and a file that breaks a bound, or is no spreadsheet,
// is refused with SheetError. The container and XML libraries (libzip, expat) stay inside this
// module; its headers are plain C++.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ziplo {

// The file is no spreadsheet ZIPLO reads, or breaks a bound; the message says what and where.
class SheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file could not be read at all (a disk failing), whatever it holds.
class SheetReadError : public SheetError {
public:
    using SheetError::SheetError;
};

// What the first bytes of a file say it is.
enum class Container {
    Text, // anything else: a CSV list, or not a list at all
    Zip,  // a zip: an .xlsx or .ods workbook, or some other zip
    Ole,  // an OLE compound file: an Excel 97-2003 .xls, or a workbook locked by a password
};
Container ContainerOf(std::string_view head);
// Bytes enough for ContainerOf.
inline constexpr std::size_t ContainerHeadSize = 8;

enum class SheetFormat { Xlsx, Ods };

// The bounds a read keeps, whatever the file claims.
struct SheetLimits {
    // The largest sheet: Excel's and LibreOffice's own.
    static constexpr std::uint32_t Rows = 1'048'576;
    static constexpr std::uint32_t Columns = 16'384; // A to XFD
    // A member of the zip inflates to at most InflateRatio times the whole file's size (and at
    // least InflateFloor), never past InflateCeiling: a zip bomb stops there.
    static constexpr std::uint64_t InflateRatio = 200;
    static constexpr std::uint64_t InflateFloor = std::uint64_t{64} << 20;
    static constexpr std::uint64_t InflateCeiling = std::uint64_t{4} << 30;
    // The workbook's small parts (its list of sheets, relationships, styles), whose names and
    // codes are kept while the sheet is read, inflate to far less.
    static constexpr std::uint64_t SmallPart = std::uint64_t{64} << 20;
    // The text of one row, all its cells together, as CSV's longest record.
    static constexpr std::size_t RowText = std::size_t{1} << 20;
    // The table of shared strings kept in memory, text and index together.
    static constexpr std::uint64_t SharedStrings = std::uint64_t{512} << 20;
    // One XML token (a tag with its attributes) as it is buffered by the parser.
    static constexpr std::size_t XmlToken = std::size_t{4} << 20;
    // Elements open at once.
    static constexpr std::size_t XmlDepth = 256;

    // The most a member of a file of fileSize bytes may inflate to.
    static std::uint64_t InflateLimit(std::uint64_t fileSize);
};

// A cell as the spreadsheet holds it. Text is UTF-8: a text cell's text (rich-text runs
// joined), a number as the file writes its value ("184", "0.25"), a boolean "TRUE" or "FALSE",
// a date as ISO 8601 ("2025-03-01", "2025-03-01T08:30:00"), an error as its code ("#N/A").
// A formula's cell holds its cached value.
enum class CellType : std::uint8_t { Text, Number, Boolean, Date, Error };

struct SheetCell {
    std::uint32_t Column = 0; // from 0
    CellType Type = CellType::Text;
    std::uint16_t Format = 0; // the number format, an index into SheetReader::Formats()
    std::string_view Text;
};

// One row: its place in the sheet and its cells that hold something, by column.
struct SheetRow {
    std::uint32_t Number = 0; // from 0
    std::vector<SheetCell> Cells;
};

// A number format a cell had: one of the spreadsheet's built-in ones by number (0 is
// "General", 14 a date), or a format code ("00000", "dd/mm/yyyy").
struct NumberFormat {
    std::uint16_t BuiltIn = 0;
    std::string Code; // when not empty, it takes the place of BuiltIn

    bool operator==(const NumberFormat&) const = default;
};

// Where a workbook comes from: a file that stays open while it is read, or its bytes.
class SheetReader {
public:
    // Opens the workbook in file (which the caller keeps open while reading, from its start)
    // or in bytes, and the sheet named or numbered (from 1) by sheet, the first when empty.
    // Throws SheetError when it is no workbook, has no such sheet or breaks a bound.
    static std::unique_ptr<SheetReader> Open(std::FILE* file, std::string_view sheet = {});
    static std::unique_ptr<SheetReader> Open(std::string bytes, std::string_view sheet = {});

    virtual ~SheetReader();

    // The next row that holds a cell, valid until the next call; false after the last.
    // Throws SheetError naming the row for a sheet cut short or a bound broken.
    virtual bool Next(SheetRow& row) = 0;

    SheetFormat Format() const { return m_format; }
    // The sheet read, and every sheet's name, in the workbook's order.
    const std::string& SheetName() const { return m_sheetName; }
    const std::vector<std::string>& SheetNames() const { return m_sheetNames; }
    // How many sheets the workbook has (0 where it does not say).
    std::size_t SheetCount() const { return m_sheetCount; }
    // The number formats cells refer to; the first is "General".
    const std::vector<NumberFormat>& Formats() const { return m_formats; }
    // How far the sheet has been read, in bytes of the file: its size when read to the end.
    virtual std::uint64_t Position() const = 0;

protected:
    SheetFormat m_format = SheetFormat::Xlsx;
    std::string m_sheetName;
    std::vector<std::string> m_sheetNames;
    std::size_t m_sheetCount = 0;
    std::vector<NumberFormat> m_formats{NumberFormat{}};
};

// Whether this build reads and writes spreadsheets at all (a build without the libraries
// refuses them with SheetError, telling the user to save the list as CSV).
bool SpreadsheetsSupported();

// The column's letters, "A" for 0, "XFD" for 16383; a cell's reference "B7" from 0-based row and
// column.
std::string ColumnName(std::uint32_t column);
std::string CellName(std::uint32_t row, std::uint32_t column);

} // namespace ziplo
