// An OpenDocument spreadsheet: its tables follow one another in content.xml, each row and cell
// with the number of times it repeats, each cell with its value and its paragraphs of text.
#include "RowCells.h"
#include "SheetFormats.h"
#include "XmlStream.h"
#include "XmlText.h"

#include <algorithm>

namespace ziplo {

namespace {

// Namespaces are compared by their ending, so the part in front of it may differ, and the prefix a
// document chooses plays no part.
bool EndsWith(std::string_view space, std::string_view ending) {
    return space.ends_with(ending);
}
bool IsTable(const XmlName& name) {
    return EndsWith(name.Space, ":table:1.0");
}
bool IsText(const XmlName& name) {
    return EndsWith(name.Space, ":text:1.0");
}
bool IsOffice(const XmlName& name) {
    return EndsWith(name.Space, ":office:1.0");
}
bool IsDrawing(const XmlName& name) {
    return EndsWith(name.Space, ":drawing:1.0");
}

// The formats an OpenDocument cell's type gives it in the checked workbook.
enum OdsFormat : std::uint16_t { General, Percent, Currency, Date, DateTime };

// A table's name as kept: content.xml may be large, its names are not.
std::string KeptName(const char* text) {
    // Counted in bytes; a longer name is cut without an error.
    constexpr std::size_t Longest = 1024;
    const std::string_view name = text == nullptr ? std::string_view() : std::string_view(text);
    return std::string(name.substr(0, Longest));
}

// A missing attribute and a count of 0 both mean once. A count that ReadCount refuses becomes
// 2^40, and the limit of 2^56 - 1 leaves ample room for adding a count to a row or column number
// in 64 bits.
std::uint64_t RepeatOf(const char** attributes, std::string_view name) {
    std::uint64_t n = 1;
    if (const char* text = Attribute(attributes, name)) {
        // More than any sheet holds is as good as endless.
        if (!ReadCount(text, ~std::uint64_t{0} >> 8, n)) {
            n = std::uint64_t{1} << 40;
        }
    }
    return n == 0 ? 1 : n;
}

// The names of the tables in content.xml, for a sheet asked by name or number.
class TableNames : public XmlHandler {
public:
    std::vector<std::string> Names;
    void Start(const XmlName& name, const char** attributes) override {
        if (name.Local == "table" && IsTable(name) && m_cells == 0 &&
            Names.size() < SheetLimits::Columns) {
            Names.push_back(KeptName(Attribute(attributes, "name")));
        } else if (name.Local == "table-cell" && IsTable(name)) {
            ++m_cells;
        }
    }
    void End(const XmlName& name) override {
        if (name.Local == "table-cell" && IsTable(name) && m_cells > 0) {
            --m_cells;
        }
    }
    void Text(std::string_view) override {}

private:
    int m_cells = 0; // a table inside a cell is no sheet
};

// meta.xml's count of tables.
class TableCount : public XmlHandler {
public:
    std::uint64_t Count = 0;
    void Start(const XmlName& name, const char** attributes) override {
        if (name.Local == "document-statistic") {
            if (const char* text = Attribute(attributes, "table-count")) {
                // Count stays 0 when the attribute is absent.
                ReadCount(text, SheetLimits::Columns, Count);
            }
        }
    }
    void End(const XmlName&) override {}
    void Text(std::string_view) override {}
};

// Delivers the rows of one table, parsing no further than needed. Next steps the XML stream, which
// calls back into Start, Text and End; these gather one row in m_cells. EndRow then marks the row
// as pending and pauses the stream, and Next hands it out as often as it repeats. The chosen
// table's end tag sets m_tableEnded, after which Next returns false for good.
class OdsReader : public SheetReader, private XmlHandler {
public:
    OdsReader(std::unique_ptr<ZipArchive> zip, std::string_view sheet) : m_zip(std::move(zip)) {
        m_format = SheetFormat::Ods;
        // The entries stand in the order of OdsFormat, whose values EndCell passes on as the
        // format: General is 0, DateTime is 4. Change both together.
        m_formats = {NumberFormat{}, NumberFormat{10, {}}, NumberFormat{4, {}},
                     NumberFormat{14, {}}, NumberFormat{22, {}}};
        if (m_zip->Has("meta.xml")) {
            TableCount count;
            XmlStream meta(m_zip->Open("meta.xml", SheetLimits::SmallPart), count);
            while (meta.Step()) {
            }
            // A first figure from the optional meta.xml; when a sheet is asked for, the names
            // counted below replace it.
            m_sheetCount = static_cast<std::size_t>(count.Count);
        }
        if (!sheet.empty()) {
            // A sheet asked for is found among all the names first: one named "2" goes before
            // the second.
            TableNames names;
            // This pass reads content.xml to its end for the names alone. The stream made below
            // starts again from the beginning for the rows, so a request for a sheet costs two
            // readings.
            XmlStream all(m_zip->Open("content.xml"), names);
            while (all.Step()) {
            }
            m_chosen = ChooseSheet(names.Names, sheet);
            m_sheetNames = std::move(names.Names);
            m_sheetCount = m_sheetNames.size();
        }
        // The cast has to be written here: XmlHandler is a private base, and make_unique, being
        // outside the class, could not convert to it. No row is parsed until Next calls Step.
        m_stream = std::make_unique<XmlStream>(m_zip->Open("content.xml"),
                                               static_cast<XmlHandler&>(*this));
    }

    bool Next(SheetRow& row) override {
        // A repeated row is parsed once. With m_pendingRow 4 and m_pendingLeft 3, three calls emit
        // rows 4, 5 and 6 from the same cells before the stream moves again.
        if (m_pendingLeft == 0) {
            m_ready = false;
            while (!m_ready) {
                // m_tableEnded is tested first, so nothing after the chosen table is parsed. If
                // the stream runs out earlier, m_tables tells the cases apart: either the chosen
                // table never began, or it began and did not end.
                if (m_tableEnded || !m_stream->Step()) {
                    if (!m_tableEnded) {
                        if (m_tables <= m_chosen) {
                            throw SheetError("the workbook has no sheet");
                        }
                        throw SheetError("content.xml is cut short");
                    }
                    return false;
                }
            }
        }
        --m_pendingLeft;
        m_cells.Emit(row, static_cast<std::uint32_t>(m_pendingRow++));
        return true;
    }

    // Progress on the scale of the archive's size: with 1000 bytes in the archive and 300 of 1200
    // bytes inflated the result is 250. An unknown declared size or a finished table reports the
    // full size. Doubles are used because the product of two 64-bit sizes could overflow.
    std::uint64_t Position() const override {
        const ZipMember& member = m_stream->Member();
        const std::uint64_t size = m_zip->Size();
        if (m_tableEnded || member.Declared() == 0 || member.Inflated() >= member.Declared()) {
            return size;
        }
        return static_cast<std::uint64_t>(static_cast<double>(size) *
                                          static_cast<double>(member.Inflated()) /
                                          static_cast<double>(member.Declared()));
    }

private:
    void Start(const XmlName& name, const char** attributes) override {
        // While skipping, every start tag adds one and every end tag takes one away, so m_skip is
        // back at 0 exactly at the end of the element that began the skip. This must come before
        // the other tests, or rows of a table inside the cell would be taken for the sheet's own.
        if (m_skip > 0) {
            ++m_skip;
            return;
        }
        if (m_inCell) {
            if (IsText(name)) {
                StartText(name, attributes);
            } else if (IsOffice(name) || IsDrawing(name) || IsTable(name)) {
                // A note, a picture or a table inside the cell: not its text.
                m_skip = 1;
            }
            return;
        }
        if (!IsTable(name)) {
            return;
        }
        if (name.Local == "table") {
            StartTable(attributes);
        } else if (!m_inChosen) {
            return;
        } else if (name.Local == "table-row") {
            m_rowRepeat = RepeatOf(attributes, "number-rows-repeated");
            m_column = 0;
            // m_nextRow can run far past the sheet after a long empty repeat and would wrap when
            // cut to 32 bits, hence the clamp. If such a row holds content, EndRow refuses it by
            // the unclamped number.
            m_cells.Begin(static_cast<std::uint32_t>(
                std::min<std::uint64_t>(m_nextRow, SheetLimits::Rows - 1)));
        } else if (name.Local == "table-cell" || name.Local == "covered-table-cell") {
            StartCell(attributes);
        }
    }

    void End(const XmlName& name) override {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (m_inCell) {
            if (IsText(name) && name.Local == "p") {
                m_inParagraph = false;
            } else if (IsTable(name) &&
                       (name.Local == "table-cell" || name.Local == "covered-table-cell")) {
                EndCell();
            }
            return;
        }
        if (!m_inChosen || !IsTable(name)) {
            return;
        }
        if (name.Local == "table-row") {
            EndRow();
        } else if (name.Local == "table") {
            // No row is pending at this point, so Next sees m_tableEnded on its next turn and
            // stops.
            m_inChosen = false;
            m_tableEnded = true;
            m_stream->Pause();
        }
    }

    void Text(std::string_view text) override {
        // Characters between elements, such as line breaks that indent the XML, lie outside a
        // paragraph and are dropped.
        if (m_inParagraph && m_skip == 0) {
            m_cells.Append(text);
        }
    }

    void StartTable(const char** attributes) {
        const std::string tableName = KeptName(Attribute(attributes, "name"));
        // When a sheet was asked for, the constructor has already filled the list; otherwise it
        // starts empty and gains names as tables are met.
        if (m_sheetNames.size() < m_tables + 1 && m_sheetNames.size() < SheetLimits::Columns) {
            m_sheetNames.push_back(tableName);
        }
        // Compared before the increment, so the first table has index 0, which is also the default
        // of m_chosen.
        if (m_tables++ == m_chosen) {
            m_inChosen = true;
            m_sheetName = tableName;
        }
    }

    void StartCell(const char** attributes) {
        m_cellRepeat = RepeatOf(attributes, "number-columns-repeated");
        const char* type = Attribute(attributes, "value-type");
        // Copied, together with the value, because EndCell needs both long after this start tag.
        // Types not listed below, "time" among them, leave m_value empty, so such a cell keeps its
        // displayed text.
        m_type = type == nullptr ? std::string() : std::string(type);
        const char* value = nullptr;
        if (m_type == "float" || m_type == "percentage" || m_type == "currency") {
            value = Attribute(attributes, "value");
        } else if (m_type == "boolean") {
            value = Attribute(attributes, "boolean-value");
        } else if (m_type == "date") {
            value = Attribute(attributes, "date-value");
        } else if (m_type == "string") {
            value = Attribute(attributes, "string-value");
        }
        m_value = value == nullptr ? std::string() : std::string(TrimmedXml(value));
        m_inCell = true;
        m_paragraphs = 0;
        m_cells.BeginCell();
    }

    void StartText(const XmlName& name, const char** attributes) {
        if (name.Local == "p" || name.Local == "h") {
            // The line break goes before the second and later paragraphs, so "a" and "b" become
            // two lines with no break at the end.
            if (m_paragraphs++ > 0) {
                m_cells.Append('\n');
            }
            // Inline elements such as a span fall through the branches below without effect, and
            // their text still counts as the paragraph's.
            m_inParagraph = true;
        } else if (!m_inParagraph) {
            return;
        } else if (name.Local == "s") {
            std::uint64_t count = 1;
            if (const char* c = Attribute(attributes, "c")) {
                if (!ReadCount(c, SheetLimits::RowText, count)) {
                    // A count that ReadCount refuses is held just over the limit, so it stays too
                    // large without asking for an enormous run of spaces.
                    count = SheetLimits::RowText + 1;
                }
            }
            m_cells.Append(' ', static_cast<std::size_t>(count));
        } else if (name.Local == "tab") {
            m_cells.Append('\t');
        } else if (name.Local == "line-break") {
            m_cells.Append('\n');
        } else if (name.Local == "note" || name.Local == "ruby-text") {
            m_skip = 1;
        }
    }

    // Settles the cell's type and content, then stores it once for each column it covers. Numbers,
    // booleans and dates take the stored attribute value in place of the paragraphs, which show it
    // only as formatted for display: "12.50%" on screen may be 0.125 in the attribute.
    void EndCell() {
        m_inCell = false;
        m_inParagraph = false;
        CellType type = CellType::Text;
        std::uint16_t format = General;
        const auto replace = [this](std::string_view text) {
            m_cells.DropCell();
            m_cells.Append(text);
        };
        if (m_type == "float" || m_type == "percentage" || m_type == "currency") {
            type = CellType::Number;
            format = m_type == "percentage" ? Percent : m_type == "currency" ? Currency : General;
            replace(m_value);
        } else if (m_type == "boolean") {
            type = CellType::Boolean;
            // A missing value stays empty, so the cell is dropped below and does not turn into
            // FALSE.
            replace(m_value.empty() ? "" : m_value == "true" ? "TRUE" : "FALSE");
        } else if (m_type == "date") {
            type = CellType::Date;
            // In the ISO 8601 form a T separates the date from a time of day.
            format = m_value.find('T') == std::string::npos ? Date : DateTime;
            // For the remaining types the paragraphs win, and the string-value attribute serves
            // only when they gave no text.
            replace(m_value);
        } else if (m_cells.CellText().empty() && !m_value.empty()) {
            replace(m_value);
        }
        const std::uint64_t first = m_column;
        // Columns advance for empty cells too, or the cells after them would move left. From
        // column 2 a repeat of 3 covers 2, 3 and 4 and leaves m_column at 5. The cap stops many
        // huge repeats from overflowing the sum.
        m_column = std::min<std::uint64_t>(m_column + m_cellRepeat, std::uint64_t{1} << 40);
        // This comes before the limit check, so empty filler cells may repeat past the last column
        // without an error.
        if (m_cells.CellText().empty()) {
            m_cells.DropCell();
            return;
        }
        // m_column is one past the last column covered, so a value equal to the limit still fits.
        if (m_column > SheetLimits::Columns) {
            throw SheetError("content.xml, row " + std::to_string(m_nextRow + 1) +
                             ": a cell lies past column XFD, the last a sheet has");
        }
        // A cell repeated: as many cells of the same value.
        const std::string text(m_cells.CellText());
        for (std::uint64_t c = first; c < m_column; ++c) {
            // The first column's text is already in place; each further column has to have it
            // appended before EndCell closes it.
            if (c > first) {
                m_cells.Append(text);
            }
            m_cells.EndCell(static_cast<std::uint32_t>(c), type, format);
        }
    }

    void EndRow() {
        const std::uint64_t first = m_nextRow;
        m_nextRow = std::min<std::uint64_t>(m_nextRow + m_rowRepeat, std::uint64_t{1} << 40);
        // An empty row only moves the row number on and is not delivered, so row numbers can jump
        // from one Next to the following one. Like empty cells, empty rows may repeat past the
        // sheet's end.
        if (m_cells.Empty()) {
            return;
        }
        // m_nextRow already includes the repeats, so a filled row is refused as soon as one of its
        // copies would lie past the end.
        if (m_nextRow > SheetLimits::Rows) {
            throw SheetError("content.xml: row " + std::to_string(m_nextRow) +
                             " lies past the last row " + std::to_string(SheetLimits::Rows) +
                             " a sheet has");
        }
        m_pendingRow = first;
        m_pendingLeft = m_nextRow - first;
        m_ready = true;
        // Without the pause the parser could go on to the next row and start it in m_cells before
        // Next has emitted this one.
        m_stream->Pause();
    }

    std::unique_ptr<ZipArchive> m_zip;
    // Declared after m_zip and so destroyed before it, which lets the stream go while the archive
    // it was opened from still exists.
    std::unique_ptr<XmlStream> m_stream;
    RowCells m_cells;
    std::size_t m_chosen = 0;
    std::size_t m_tables = 0; // tables met so far
    bool m_inChosen = false;
    bool m_tableEnded = false;
    bool m_inCell = false;
    bool m_inParagraph = false;
    int m_paragraphs = 0;
    int m_skip = 0; // depth inside an element whose text is not the cell's
    // Counted from 0 and advanced in EndRow, so inside a row it is still that row's own number;
    // error messages add 1.
    std::uint64_t m_nextRow = 0;
    std::uint64_t m_rowRepeat = 1;
    std::uint64_t m_column = 0;
    std::uint64_t m_cellRepeat = 1;
    std::string m_type;
    std::string m_value;
    std::uint64_t m_pendingRow = 0;
    std::uint64_t m_pendingLeft = 0;
    // Cleared by Next and set by EndRow, it tells Next's loop that a row with content is waiting.
    bool m_ready = false;
};

} // namespace

std::unique_ptr<SheetReader> OpenOds(std::unique_ptr<ZipArchive> zip, std::string_view sheet) {
    // Checked before the reader is built, so a file without this part gets its own message. The
    // archive pointer must not be null.
    if (!zip->Has("content.xml")) {
        throw SheetError("the spreadsheet lacks its part content.xml");
    }
    return std::make_unique<OdsReader>(std::move(zip), sheet);
}

} // namespace ziplo
