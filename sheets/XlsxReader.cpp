// An Office Open XML workbook: the package's relationships lead to the workbook, its sheets,
// its shared strings and its styles; the sheet chosen is read row by row as it inflates.
#include "RowCells.h"
#include "SheetFormats.h"
#include "XmlStream.h"
#include "XmlText.h"

#include <algorithm>

namespace ziplo {

namespace {

// A small part read whole: what is kept of it stays within SheetLimits::SmallPart.
void ParseWhole(const ZipArchive& zip, std::string_view part, XmlHandler& handler,
                std::uint64_t limit = SheetLimits::SmallPart) {
    // Step returns true when a handler pauses and false at the end of the part, so the loop reads
    // to the end either way. A handler's exception comes out of Step here.
    XmlStream stream(zip.Open(part, limit), handler);
    while (stream.Step()) {
    }
}

// A part's name from a relationship's target: relative to the folder of the part that names it,
// or absolute in the package.
std::string ResolvePart(std::string_view folder, std::string_view target) {
    // A relative target is appended to folder, which must be empty or end in a slash. With folder
    // "xl/", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", "../custom/a.xml" gives
    // "custom/a.xml", and "/xl/styles.xml" ignores the folder.
    std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                               : std::string(folder) + std::string(target);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash, find gives npos, which min turns into the path's length. The
        // last piece is then taken whole, and start moves past the end to stop the loop.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            // A ".." with nothing left to remove is dropped, so the resolved name stays inside the
            // package.
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string resolved;
    for (const std::string& p : parts) {
        resolved += (resolved.empty() ? "" : "/") + p;
    }
    return resolved;
}

// The slash is kept, since ResolvePart joins folder and target as they are: "xl/workbook.xml"
// gives "xl/", and a part at the root gives an empty folder.
std::string FolderOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// Owned copies, because expat's attribute strings last only as long as the callback that receives
// them.
struct Relationship {
    std::string Id;
    std::string Type;
    std::string Target;
};

// Collects relationships in the order of the part, which matters because lookups take the first
// match. Those past MaxKept are passed over without an error.
class RelationshipsHandler : public XmlHandler {
public:
    std::vector<Relationship> Found;

    void Start(const XmlName& name, const char** attributes) override {
        if (name.Local != "Relationship" || Found.size() >= MaxKept) {
            return;
        }
        const char* id = Attribute(attributes, "Id");
        const char* type = Attribute(attributes, "Type");
        const char* target = Attribute(attributes, "Target");
        const char* mode = Attribute(attributes, "TargetMode");
        // A relationship is internal unless its mode says "External"; an external target is no
        // part of this package and could not be opened from the zip.
        if (id != nullptr && type != nullptr && target != nullptr &&
            (mode == nullptr || std::string_view(mode) != "External")) {
            Found.push_back({id, type, target});
        }
    }
    void End(const XmlName&) override {}
    void Text(std::string_view) override {}

    // The target of the first relationship whose type ends so ("/officeDocument").
    const Relationship* OfType(std::string_view ending) const {
        // Only the ending is compared, because the transitional and strict forms of Office Open
        // XML put different prefixes before it. The pointer returned looks into Found, so it holds
        // only while Found is unchanged and the handler lives.
        for (const Relationship& r : Found) {
            if (std::string_view(r.Type).ends_with(ending)) {
                return &r;
            }
        }
        return nullptr;
    }

private:
    // A workbook relates to a few parts per sheet; more is no workbook's.
    static constexpr std::size_t MaxKept = 100'000;
};

std::vector<Relationship> ReadRelationships(const ZipArchive& zip, std::string_view part) {
    RelationshipsHandler handler;
    ParseWhole(zip, part, handler);
    // A member is not moved from by a plain return, so the move is spelled out to spare a copy of
    // the list.
    return std::move(handler.Found);
}

// The relationships part of a part: "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
std::string RelationshipsOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    const std::size_t cut = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(part.substr(0, cut)) + "_rels/" + std::string(part.substr(cut)) + ".rels";
}

// Lists the sheets in workbook order with the relationship id that leads to each one's part.
// OpenXlsx uses a position in this list as the sheet's index.
class WorkbookHandler : public XmlHandler {
public:
    struct Sheet {
        std::string Name;
        std::string Relationship;
    };
    std::vector<Sheet> Sheets;

    void Start(const XmlName& name, const char** attributes) override {
        if (name.Local != "sheet" || Sheets.size() >= SheetLimits::Columns) {
            return;
        }
        const char* sheetName = Attribute(attributes, "name");
        // Attribute looks at local names only, so this finds "r:id" whatever its prefix, and does
        // not mistake "sheetId" for it.
        const char* id = Attribute(attributes, "id");
        if (sheetName != nullptr && id != nullptr) {
            Sheets.push_back({sheetName, id});
        }
    }
    void End(const XmlName&) override {}
    void Text(std::string_view) override {}
};

// The number format of each cell style (cellXfs), by the style's number.
class StylesHandler : public XmlHandler {
public:
    // The formats are the caller's, held by reference: they must outlive this handler, and
    // FormatIndex appends to them.
    explicit StylesHandler(std::vector<NumberFormat>& formats) : m_formats(formats) {}
    std::vector<std::uint16_t> StyleFormats;

    void Start(const XmlName& name, const char** attributes) override {
        if (name.Local == "numFmt") {
            const char* id = Attribute(attributes, "numFmtId");
            const char* code = Attribute(attributes, "formatCode");
            std::uint64_t n = 0;
            if (id != nullptr && code != nullptr && ReadCount(id, 0xFFFF, n) &&
                m_codes.size() < MaxStyles) {
                m_codes.push_back({static_cast<std::uint16_t>(n), code});
            }
        } else if (name.Local == "cellXfs") {
            // The styles part also has xf elements under cellStyleXfs. A cell's style number
            // counts those of cellXfs alone, so the others must not be added.
            m_inCellStyles = true;
        } else if (name.Local == "xf" && m_inCellStyles && StyleFormats.size() < MaxStyles) {
            std::uint64_t id = 0;
            const char* text = Attribute(attributes, "numFmtId");
            // An xf without a readable format number still takes a place, as format 0. Skipping it
            // would shift the number of every style after it.
            if (text == nullptr || !ReadCount(text, 0xFFFF, id)) {
                id = 0;
            }
            StyleFormats.push_back(FormatIndex(static_cast<std::uint16_t>(id)));
        }
    }
    void End(const XmlName& name) override {
        if (name.Local == "cellXfs") {
            m_inCellStyles = false;
        }
    }
    void Text(std::string_view) override {}

private:
    // Excel's own limit of cell styles, and so of formats.
    static constexpr std::size_t MaxStyles = 65'000;

    // Turns a format number into a position in m_formats, adding the format when it is new.
    // Starting from an empty list, styles with the numbers 0, 14, 0 get the positions 0, 1, 0.
    // Only codes read before the xf are seen, which relies on numFmts coming before cellXfs.
    std::uint16_t FormatIndex(std::uint16_t id) {
        NumberFormat format;
        // Numbers from 164 up are the workbook's own codes; below, the built-in formats.
        const auto own = std::find_if(m_codes.begin(), m_codes.end(),
                                      [id](const auto& c) { return c.first == id; });
        // The workbook's own code wins even for a number below 164, and the first of two codes
        // with one number is used. A number from 164 up without a code leaves the format at its
        // defaults.
        if (own != m_codes.end()) {
            format.Code = own->second;
        } else if (id < 164) {
            format.BuiltIn = id;
        }
        const auto known = std::find(m_formats.begin(), m_formats.end(), format);
        if (known != m_formats.end()) {
            return static_cast<std::uint16_t>(known - m_formats.begin());
        }
        m_formats.push_back(std::move(format));
        return static_cast<std::uint16_t>(m_formats.size() - 1);
    }

    std::vector<NumberFormat>& m_formats;
    std::vector<std::pair<std::uint16_t, std::string>> m_codes;
    bool m_inCellStyles = false;
};

// The workbook's shared strings, kept in one buffer: the one table held whole.
class SharedStrings : public XmlHandler {
public:
    std::size_t Count() const { return m_ends.size(); }
    // String i runs from the end of the one before it to its own end. For "ab", "" and "cde" the
    // buffer is "abcde" and the ends are 2, 2, 5, so At(2) is three characters from offset 2. i
    // must be below Count(), and the view holds only until the buffer changes.
    std::string_view At(std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_text).substr(start, m_ends[i] - start);
    }

    void Start(const XmlName& name, const char**) override {
        if (name.Local == "si") {
            m_inItem = true;
            m_itemStart = m_text.size();
        } else if (name.Local == "rPh" || name.Local == "phoneticPr") {
            ++m_skip; // the phonetic reading of East Asian text, not the text
        } else if (name.Local == "t" && m_inItem && m_skip == 0) {
            // Each t of an item is appended in turn, so the runs of a rich text join into one
            // string.
            m_inText = true;
        }
    }
    void End(const XmlName& name) override {
        if (name.Local == "t") {
            m_inText = false;
        } else if ((name.Local == "rPh" || name.Local == "phoneticPr") && m_skip > 0) {
            --m_skip;
        } else if (name.Local == "si" && m_inItem) {
            m_inItem = false;
            // Decoded once the item is complete, because expat may hand over a text in pieces and
            // split an escape between them. Starting at m_itemStart leaves the earlier strings,
            // and their ends, untouched.
            DecodeEscapes(m_text, m_itemStart);
            // The item's text was counted as it came, but an empty item adds only an end. This
            // check bounds a table of countless empty strings too.
            Keep(0);
            m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
        }
    }
    void Text(std::string_view text) override {
        if (m_inText) {
            Keep(text.size());
            m_text.append(text);
        }
    }

private:
    // Called before anything is added, and counts four bytes for each end, the next one included:
    // with 20,000 bytes and 1,000 strings kept, 100 more bytes make 20,000 + 100 + 4,004 = 24,104.
    // The limit must stay within 32 bits, the width of an end.
    void Keep(std::size_t more) const {
        if (m_text.size() + more + 4 * (m_ends.size() + 1) > SheetLimits::SharedStrings) {
            throw SheetError("its table of shared strings holds more than " +
                             std::to_string(SheetLimits::SharedStrings >> 20) +
                             " MB: this is not a list");
        }
    }

    std::string m_text;
    std::vector<std::uint32_t> m_ends;
    std::size_t m_itemStart = 0;
    bool m_inItem = false;
    bool m_inText = false;
    int m_skip = 0;
};

enum class XlsxType { Number, Shared, Inline, FormulaText, Boolean, Error, Date };

// A cell without a type is a number, and so is one whose type is not known here.
XlsxType TypeOf(const char* t) {
    const std::string_view type = t == nullptr ? std::string_view("n") : std::string_view(t);
    if (type == "s") {
        return XlsxType::Shared;
    }
    if (type == "inlineStr") {
        return XlsxType::Inline;
    }
    if (type == "str") {
        return XlsxType::FormulaText;
    }
    if (type == "b") {
        return XlsxType::Boolean;
    }
    if (type == "e") {
        return XlsxType::Error;
    }
    if (type == "d") {
        return XlsxType::Date;
    }
    return XlsxType::Number;
}

// Reads one sheet as its own XML handler. Next drives the stream; Start, End and Text build the
// current row in m_cells; the end of a row that has cells pauses the stream, and Next hands that
// row out. Row and column numbers must rise strictly, so no finished row or cell is ever reopened.
class XlsxReader : public SheetReader, private XmlHandler {
public:
    XlsxReader(std::unique_ptr<ZipArchive> zip, std::string sheetPart, std::string sharedPart,
               std::string stylesPart)
        : m_zip(std::move(zip)) {
        m_format = SheetFormat::Xlsx;
        // Shared strings and styles are read before the sheet is opened, since its cells refer to
        // both by number. Without a shared strings part the table stays empty, and a cell that
        // names a shared string is an error.
        if (!sharedPart.empty() && m_zip->Has(sharedPart)) {
            // No limit on the inflated size here: SharedStrings::Keep bounds what is held instead.
            ParseWhole(*m_zip, sharedPart, m_shared, ~std::uint64_t{0});
        }
        if (!stylesPart.empty() && m_zip->Has(stylesPart)) {
            StylesHandler styles(m_formats);
            ParseWhole(*m_zip, stylesPart, styles);
            m_styleFormats = std::move(styles.StyleFormats);
        }
        // The cast is made here because XmlHandler is a private base, which make_unique could not
        // convert to from outside the class.
        m_stream =
            std::make_unique<XmlStream>(m_zip->Open(sheetPart), static_cast<XmlHandler&>(*this));
    }

    void SetNames(std::vector<std::string> names, std::size_t chosen) {
        // The name is copied before names is moved from. chosen must be a valid index into names.
        m_sheetName = names[chosen];
        m_sheetCount = names.size();
        m_sheetNames = std::move(names);
    }

    bool Next(SheetRow& row) override {
        m_ready = false;
        while (!m_ready) {
            if (!m_stream->Step()) {
                // The XML may end without a sheetData having been closed. Reporting that as an
                // error keeps a partial sheet from passing for a whole one; an empty sheetData
                // element still ends normally, with no rows.
                if (!m_sheetDataEnded) {
                    throw SheetError(m_stream->Member().Name() + " is cut short");
                }
                return false;
            }
        }
        m_cells.Emit(row, m_cells.Row());
        return true;
    }

    std::uint64_t Position() const override {
        const ZipMember& member = m_stream->Member();
        const std::uint64_t size = m_zip->Size();
        // Covers a part with no declared size and one read to its end or beyond, so the position
        // never exceeds the archive's size.
        if (member.Declared() == 0 || member.Inflated() >= member.Declared()) {
            return size;
        }
        // The share of the sheet inflated so far, scaled to the archive: 100 of 400 bytes in an
        // archive of 1,000 gives 250. Doubles are used because the product could overflow 64 bits.
        return static_cast<std::uint64_t>(static_cast<double>(size) *
                                          static_cast<double>(member.Inflated()) /
                                          static_cast<double>(member.Declared()));
    }

private:
    void Start(const XmlName& name, const char** attributes) override {
        const std::string_view local = name.Local;
        // Inside a cell only v, t and rPh matter; the text of others, such as a formula's f, is
        // not captured. Testing this first keeps nested elements from being taken for rows or
        // cells.
        if (m_inCell) {
            if (local == "v") {
                // An inline string has its text in t, the other types in v.
                m_capture = m_type != XlsxType::Inline;
            } else if (local == "rPh") {
                ++m_skip;
            } else if (local == "t" && m_type == XlsxType::Inline && m_skip == 0) {
                m_capture = true;
            }
        } else if (local == "c" && m_inRow) {
            BeginCell(attributes);
        } else if (local == "row" && m_inSheetData) {
            BeginRow(attributes);
        } else if (local == "sheetData") {
            m_inSheetData = true;
        }
    }

    void End(const XmlName& name) override {
        const std::string_view local = name.Local;
        if (m_inCell) {
            if (local == "v" || local == "t") {
                m_capture = false;
            } else if (local == "rPh" && m_skip > 0) {
                --m_skip;
            } else if (local == "c") {
                EndCell();
            }
        } else if (local == "row" && m_inRow) {
            m_inRow = false;
            // A row without cells does not stop the stream, so Next goes on to the following one.
            // Its number still counts in m_lastRow.
            if (!m_cells.Empty()) {
                m_ready = true;
                // Pausing at the end of the row keeps the next one from overwriting m_cells before
                // Next has emitted it.
                m_stream->Pause();
            }
        } else if (local == "sheetData" && m_inSheetData) {
            m_inSheetData = false;
            m_sheetDataEnded = true;
        }
    }

    void Text(std::string_view text) override {
        if (m_capture) {
            m_cells.Append(text);
        }
    }

    std::string Where() const { return m_stream->Member().Name() + ", "; }

    void BeginRow(const char** attributes) {
        // A row without a number follows the last one: after row 5 it is row 6, even if rows
        // before 5 were left out.
        std::uint64_t number = m_lastRow + 1; // from 1
        if (const char* r = Attribute(attributes, "r")) {
            // The bound is far above SheetLimits::Rows so that a number just past the sheet's end
            // gets the clearer message below.
            if (!ReadCount(r, ~std::uint64_t{0} >> 8, number) || number == 0) {
                throw SheetError(Where() + "a row numbered \"" + std::string(r) + "\"");
            }
        }
        if (number > SheetLimits::Rows) {
            throw SheetError(Where() + "row " + std::to_string(number) +
                             " lies past the last row " + std::to_string(SheetLimits::Rows) +
                             " a sheet has");
        }
        // An equal number is refused too: a repeated row would come out twice under one number.
        if (number <= m_lastRow) {
            throw SheetError(Where() + "row " + std::to_string(number) + " comes after row " +
                             std::to_string(m_lastRow));
        }
        m_lastRow = number;
        m_lastColumn = 0;
        m_inRow = true;
        // RowCells counts rows from 0. The checks above leave number between 1 and
        // SheetLimits::Rows, so neither the subtraction nor the cast loses anything.
        m_cells.Begin(static_cast<std::uint32_t>(number - 1));
    }

    void BeginCell(const char** attributes) {
        std::uint64_t column = m_lastColumn + 1; // from 1
        if (const char* r = Attribute(attributes, "r")) {
            column = ColumnOfReference(r);
        }
        // column is at least 1 here, so this branch implies that m_lastColumn is too, and the
        // subtractions in the message cannot wrap.
        if (column <= m_lastColumn) {
            throw SheetError(Where() + "row " + std::to_string(m_lastRow) + ": cell " +
                             ColumnName(static_cast<std::uint32_t>(column - 1)) +
                             " comes after column " +
                             ColumnName(static_cast<std::uint32_t>(m_lastColumn - 1)));
        }
        // Reached only by a cell without a reference that follows one in the last column;
        // ColumnOfReference has already bounded the others.
        if (column > SheetLimits::Columns) {
            throw SheetError(Where() + "row " + std::to_string(m_lastRow) +
                             ": a cell lies past column XFD, the last a sheet has");
        }
        m_lastColumn = column;
        m_type = TypeOf(Attribute(attributes, "t"));
        m_style = 0;
        std::uint64_t style = 0;
        // A cell without a style, or with one past the table, keeps format 0. Otherwise the style
        // number is replaced by the position of its format in m_formats.
        if (const char* s = Attribute(attributes, "s");
            s != nullptr && ReadCount(s, 0xFFFFFFFF, style) && style < m_styleFormats.size()) {
            m_style = m_styleFormats[static_cast<std::size_t>(style)];
        }
        m_inCell = true;
        m_capture = false;
        m_skip = 0;
        m_cells.BeginCell();
    }

    // The column (from 1) of a reference such as "B7"; its row, when it names one, must lie
    // inside the sheet.
    std::uint64_t ColumnOfReference(std::string_view reference) const {
        std::uint64_t column = 0;
        std::size_t i = 0;
        // Letters are digits in base 26 from A = 1: "AA" is 1 * 26 + 1 = 27, and "XFD" is 24 * 676
        // + 6 * 26 + 4 = 16384. Four letters at most keep the sum small; a fifth would be left
        // among the digits and refused there.
        for (; i < reference.size() && i < 4; ++i) {
            const char c = reference[i];
            if (c >= 'A' && c <= 'Z') {
                column = column * 26 + static_cast<std::uint64_t>(c - 'A' + 1);
            } else if (c >= 'a' && c <= 'z') {
                column = column * 26 + static_cast<std::uint64_t>(c - 'a' + 1);
            } else {
                break;
            }
        }
        std::uint64_t row = 0;
        const std::string_view digits = reference.substr(i);
        // A column of 0 means the reference did not start with a letter, as when it is empty. A
        // reference with letters alone is accepted. The row digits are only checked for range: the
        // cell goes into the row that BeginRow set.
        if (column == 0 || column > SheetLimits::Columns ||
            (!digits.empty() && (!ReadCount(digits, ~std::uint64_t{0} >> 8, row) || row == 0 ||
                                 row > SheetLimits::Rows))) {
            throw SheetError(Where() + "row " + std::to_string(m_lastRow) + ": the cell \"" +
                             std::string(reference) + "\" lies outside the sheet (A1 to XFD" +
                             std::to_string(SheetLimits::Rows) + ")");
        }
        return column;
    }

    // Turns the captured text into the cell's final text and type, and then records the cell.
    // Returning early after DropCell leaves the cell out of the row. Needs a column set by
    // BeginCell, since it takes 1 from m_lastColumn.
    void EndCell() {
        m_inCell = false;
        m_capture = false;
        const auto column = static_cast<std::uint32_t>(m_lastColumn - 1);
        CellType type = CellType::Text;
        switch (m_type) {
        case XlsxType::Shared: {
            const std::string_view index = TrimmedXml(m_cells.CellText());
            std::uint64_t n = 0;
            if (index.empty()) {
                m_cells.DropCell();
                return;
            }
            // Done before DropCell, because index looks into the cell's text, which DropCell
            // discards.
            if (!ReadCount(index, ~std::uint64_t{0} >> 8, n) || n >= m_shared.Count()) {
                throw SheetError(Where() + "cell " + CellName(m_cells.Row(), column) +
                                 " names shared string " + std::string(index) + " of " +
                                 std::to_string(m_shared.Count()));
            }
            m_cells.DropCell();
            // No decoding is needed: SharedStrings decoded the escapes as it read the table.
            m_cells.Append(m_shared.At(static_cast<std::size_t>(n)));
            break;
        }
        case XlsxType::Inline:
        case XlsxType::FormulaText:
            // Starts at this cell's text, so the cells already in the row's buffer stay as they
            // are.
            DecodeEscapes(m_cells.Buffer(), m_cells.CellStart());
            break;
        case XlsxType::Boolean: {
            const std::string_view value = TrimmedXml(m_cells.CellText());
            if (value.empty()) {
                m_cells.DropCell();
                return;
            }
            // Anything but "0" and "false" counts as true.
            const bool truth = value != "0" && value != "false";
            m_cells.DropCell();
            m_cells.Append(truth ? "TRUE" : "FALSE");
            type = CellType::Boolean;
            break;
        }
        case XlsxType::Error:
            type = CellType::Error;
            break;
        case XlsxType::Date:
            type = CellType::Date;
            break;
        case XlsxType::Number: {
            const std::string_view value = TrimmedXml(m_cells.CellText());
            if (value.size() != m_cells.CellText().size()) {
                // value looks into the text about to be dropped, so it is copied first. This
                // happens only when there were blanks to remove, which spares most numbers the
                // copy.
                const std::string kept(value);
                m_cells.DropCell();
                m_cells.Append(kept);
            }
            type = CellType::Number;
            break;
        }
        }
        m_cells.EndCell(column, type, m_style);
    }

    std::unique_ptr<ZipArchive> m_zip;
    SharedStrings m_shared;
    std::vector<std::uint16_t> m_styleFormats;
    // Declared after m_zip and so destroyed before it: the stream owns a member opened from that
    // archive.
    std::unique_ptr<XmlStream> m_stream;
    RowCells m_cells;
    std::uint64_t m_lastRow = 0;    // from 1; 0 before the first
    std::uint64_t m_lastColumn = 0; // from 1; 0 before the row's first
    XlsxType m_type = XlsxType::Number;
    std::uint16_t m_style = 0;
    bool m_inSheetData = false;
    bool m_sheetDataEnded = false;
    bool m_inRow = false;
    bool m_inCell = false;
    bool m_capture = false;
    int m_skip = 0;
    bool m_ready = false;
};

} // namespace

// Returns nullptr when the package is not a workbook this reader handles, and throws SheetError
// when it is one but the chosen sheet cannot be read. zip is taken over only when the reader is
// built, so after nullptr the caller still owns it.
std::unique_ptr<SheetReader> OpenXlsx(std::unique_ptr<ZipArchive>& zip, std::string_view sheet) {
    RelationshipsHandler package;
    ParseWhole(*zip, "_rels/.rels", package);
    const Relationship* document = package.OfType("/officeDocument");
    if (document == nullptr) {
        return nullptr;
    }
    const std::string workbookPart = ResolvePart("", document->Target);
    // The main part of a binary workbook is a .bin file, which this reader does not parse.
    if (!workbookPart.ends_with(".xml") || !zip->Has(workbookPart)) {
        return nullptr;
    }
    WorkbookHandler workbook;
    ParseWhole(*zip, workbookPart, workbook);
    // A text document also has an officeDocument relationship to an .xml part, but no sheet
    // elements in it.
    if (workbook.Sheets.empty()) {
        return nullptr;
    }
    const std::string folder = FolderOf(workbookPart);
    std::vector<Relationship> related;
    if (zip->Has(RelationshipsOf(workbookPart))) {
        related = ReadRelationships(*zip, RelationshipsOf(workbookPart));
    }
    // Resolves the first relationship that matches, relative to the workbook's folder; an empty
    // string means there was none.
    const auto target = [&](const auto& matches) -> std::string {
        for (const Relationship& r : related) {
            if (matches(r)) {
                return ResolvePart(folder, r.Target);
            }
        }
        return {};
    };
    std::vector<std::string> names;
    for (const auto& s : workbook.Sheets) {
        names.push_back(s.Name);
    }
    // names and workbook.Sheets run in parallel, so one index serves both.
    const std::size_t chosen = ChooseSheet(names, sheet);
    const std::string sheetPart =
        target([&](const Relationship& r) { return r.Id == workbook.Sheets[chosen].Relationship; });
    if (sheetPart.empty() || !zip->Has(sheetPart)) {
        throw SheetError("the workbook lacks its sheet \"" + names[chosen] + "\"");
    }
    if (!sheetPart.ends_with(".xml")) {
        throw SheetError("the sheet \"" + names[chosen] + "\" is not a worksheet (a chart?)");
    }
    // Shared strings and styles are optional: with an empty name the reader skips the part.
    const std::string sharedPart = target(
        [](const Relationship& r) { return std::string_view(r.Type).ends_with("/sharedStrings"); });
    const std::string stylesPart =
        target([](const Relationship& r) { return std::string_view(r.Type).ends_with("/styles"); });
    auto reader = std::make_unique<XlsxReader>(std::move(zip), sheetPart, sharedPart, stylesPart);
    // names is moved last, since the errors above still quote it.
    reader->SetNames(std::move(names), chosen);
    return reader;
}

} // namespace ziplo
