/*
 * Checks a list of addresses held as CSV text or as a spreadsheet and hands back the same list
 * with three columns added. CheckList tells the two apart by the first bytes and wraps the input
 * in a CsvList or a SheetList. CheckRows then drives either through the same calls: Next before
 * anything about a row, HeaderTexts and WriteHeader once, Field and WriteRow per row, Finish at
 * the end. The lists fill in parts of one CheckSummary, and CheckRows does the counting. CSV
 * output leaves in chunks while the check runs, a workbook only in Finish.
 */
#include "CheckList.h"

#include "OutcomeLook.h"

#include "names/HeaderColumns.h"
#include "sheets/SheetWriter.h"
#include "text/Cp1252.h"
#include "text/Csv.h"
#include "text/Encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace {
// 1,048,576 bytes: CsvList hands its output on once this much has gathered.
constexpr std::size_t FlushAt = std::size_t{1} << 20;

// The fields of one address are fetched together, each into the slot numbered like its role. With
// fewer slots than roles, one field's storage would run out or be shared.
static_assert(AddressColumnCount <= CsvFieldReader::Slots);

// The columns the user named, then the others by what their headers (cp1252) mean.
std::vector<std::size_t> FindListColumns(const std::vector<std::string>& texts,
                                         const NamedColumns& named,
                                         std::vector<std::string>& used) {
    // One index, role, serves this table, named, ColumnOptions and the column constants such as
    // ComuneColumn, so they must keep the same order.
    const std::span<const ColumnMeaning> roles = AddressColumnMeanings();
    std::vector<std::size_t> given(roles.size(), NoColumn);
    for (std::size_t role = 0; role < roles.size(); ++role) {
        if (named[role].empty()) {
            continue;
        }
        // A name typed on a command line is UTF-8, or cp1252 on an older system.
        std::string scratch;
        std::string error;
        const std::optional<std::size_t> column =
            NamedColumn(texts, FieldAsCp1252(named[role], scratch), &error);
        // A name the user gave must lead to a column; it does not fall back to a search by
        // meaning.
        if (!column) {
            throw CheckError(std::string(ColumnOptions[role]) + " " + named[role] + ": " + error);
        }
        // Comparing with the earlier roles only is enough to meet each pair once. Columns count
        // from 0 inside and from 1 in messages, so index 2 is shown as column 3.
        for (std::size_t other = 0; other < role; ++other) {
            if (given[other] == *column) {
                throw CheckError(std::string(ColumnOptions[other]) + " and " +
                                 std::string(ColumnOptions[role]) + " both name column " +
                                 std::to_string(*column + 1) + " (" + Cp1252ToUtf8(texts[*column]) +
                                 ")");
            }
        }
        given[role] = *column;
    }
    const ColumnsByMeaning found = FindColumnsByMeaning(texts, roles, given);
    // Two headers that fit equally well stop the check instead of one being picked, and the
    // message names the option that settles it.
    if (found.Tied) {
        const auto& [role, first, second] = *found.Tied;
        throw CheckError("two columns fit the " + std::string(roles[role].Name) + " equally: \"" +
                             Cp1252ToUtf8(texts[first]) + "\" (column " +
                             std::to_string(first + 1) + ") and \"" + Cp1252ToUtf8(texts[second]) +
                             "\" (column " + std::to_string(second + 1) + "); say which with " +
                             std::string(ColumnOptions[role]),
                         CheckFailure::ColumnsTied);
    }
    // Only the comune is indispensable. Other roles may come back as NoColumn and are then asked
    // for as such in CheckRows.
    if (found.Columns[ComuneColumn] == NoColumn) {
        throw CheckError("no comune column: the header has " + HeaderList(texts) +
                             "; the comune is looked for under comune, citt\xC3\xA0, "
                             "localit\xC3\xA0 (\"nome_comune\", \"Comune di residenza\"...), or "
                             "named with --comune",
                         CheckFailure::NoComuneColumn);
    }
    AddColumnsUsed(texts, roles, found.Columns, used);
    return found.Columns;
}

// The checked list as it is written, a chunk at a time: a row's bytes are placed at once.
class Output {
public:
    // The vector's size is the room there is, while m_size says how much of it is filled. Bytes
    // past m_size mean nothing.
    Output() : m_bytes(FlushAt + 4096) {}
    // Room for n bytes more, at the end, and Slack bytes past them that may be written over.
    static constexpr std::size_t Slack = 32;
    // Counts n bytes as filled and returns where they start; the caller must write every one of
    // them. The pointer holds only until the next call, which may move the storage.
    char* Room(std::size_t n) {
        if (m_size + n + Slack > m_bytes.size()) {
            // At least doubling keeps repeated growth cheap. With 1,048,000 bytes filled, asking
            // for 5,000 needs 1,053,032 with the slack, more than the initial 1,052,672, so the
            // room becomes 2,105,344.
            m_bytes.resize(std::max(m_size + n + Slack, 2 * m_bytes.size()));
        }
        char* const at = m_bytes.data() + m_size;
        m_size += n;
        return at;
    }
    Output& Append(std::string_view text) {
        Put(Room(text.size()), text);
        return *this;
    }
    Output& Append(char c) {
        *Room(1) = c;
        return *this;
    }
    // Copies text to at; the end of the copy.
    static char* Put(char* at, std::string_view text) {
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!text.empty()) {
            std::memcpy(at, text.data(), text.size());
        }
        return at + text.size();
    }
    // The same for the short texts of a row's end, without a call for the common lengths.
    static char* PutShort(char* at, std::string_view text) {
        // A memcpy of a constant size can be done as a plain move. The lengths singled out fit a
        // line end (1 or 2), a province code (2) and a CAP (5).
        switch (text.size()) {
        case 0:
            return at;
        case 1:
            *at = text[0];
            return at + 1;
        case 2:
            std::memcpy(at, text.data(), 2);
            return at + 2;
        case 5:
            std::memcpy(at, text.data(), 5);
            return at + 5;
        default:
            return Put(at, text);
        }
    }
    // An outcome's text, from a copy padded so that a fixed length is copied (into the slack).
    static char* PutOutcome(char* at, Outcome outcome) {
        // Built on the first call and kept. Each outcome's text must fit in Slack bytes, because
        // the copy into the array does not check its length.
        static const auto padded = [] {
            std::array<std::array<char, Slack>, OutcomeCount> texts{};
            for (std::size_t i = 0; i < OutcomeCount; ++i) {
                const std::string_view text = OutcomeText(static_cast<Outcome>(i));
                std::copy(text.begin(), text.end(), texts[i].begin());
            }
            return texts;
        }();
        // Copies 32 bytes whatever the length, but returns the end of the text proper. After a
        // text of 10 bytes, 22 zero bytes lie beyond the returned position, to be overwritten by
        // what is written next or left in the slack.
        std::memcpy(at, padded[static_cast<std::size_t>(outcome)].data(), Slack);
        return at + OutcomeText(outcome).size();
    }
    std::string_view Bytes() const { return {m_bytes.data(), m_size}; }
    // Only the count is reset; the storage stays for the next chunk.
    void Clear() { m_size = 0; }

private:
    std::vector<char> m_bytes;
    std::size_t m_size = 0;
};

// A CSV list, read a record at a time and written back byte for byte with its three columns.
class CsvList {
public:
    // Looks at the start of the text without consuming it, refuses what is not plain text and
    // settles the separator, which must be known before the first Next. The stream and the output
    // function are kept by reference and must outlive the list.
    CsvList(CsvReader& stream, const CheckOutput& out, CheckSummary& summary)
        : m_stream(stream), m_out(out) {
        std::string_view head = stream.Peek();
        // Asked before the NUL test, because UTF-16 text in Latin letters is full of zero bytes
        // and would otherwise get the less helpful message.
        if (Utf16ByByteOrderMark(head) || LooksLikeUtf16WithoutMark(head)) {
            throw CheckError("the list is UTF-16 text; save it as CSV (UTF-8 or Windows) first",
                             CheckFailure::Utf16);
        }
        if (HasNulBytes(head)) {
            throw CheckError("the list holds NUL bytes: it is not a text file",
                             CheckFailure::NotText);
        }
        // The mark goes straight to the output and is dropped from both the stream and head, so it
        // gets neither into the first header's text nor into the separator's detection.
        if (head.starts_with(Utf8ByteOrderMark)) {
            m_buffer.Append(Utf8ByteOrderMark);
            stream.Skip(Utf8ByteOrderMark.size());
            head.remove_prefix(Utf8ByteOrderMark.size());
        }
        const char detected = DetectSeparator(head);
        // The separator falls back to a semicolon when none is detected, and the summary reports
        // the one really used.
        summary.Separator = detected != 0 ? detected : ';';
        m_sep = summary.Separator;
        stream.SetSeparator(m_sep);
    }

    bool Next() {
        if (!m_stream.Next(m_record)) {
            return false;
        }
        // Told once for the whole record, so that Field can take the ASCII route for each of its
        // fields without looking at their encoding again.
        m_ascii = IsAscii(m_record.Text);
        return true;
    }
    bool Blank() const { return m_record.Blank(); }
    void WriteBlank() { m_buffer.Append(m_record.LineEnd); }

    std::vector<std::string> HeaderTexts() {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < m_record.Fields.size(); ++i) {
            // Slot 0 serves for each header in turn, which works because the text is copied into
            // its own string before the next Get.
            texts.emplace_back(m_reader.Get(m_record, i, 0));
        }
        return texts;
    }
    void WriteHeader() {
        // The header's width is remembered here for padding the rows, so WriteHeader must come
        // before the first WriteRow.
        m_headerFields = m_record.Fields.size();
        m_buffer.Append(m_record.Text).Append(m_sep).Append("CAP ZIPLO").Append(m_sep);
        m_buffer.Append("Prov. ZIPLO").Append(m_sep).Append("Esito").Append(m_record.LineEnd);
    }

    std::string_view Field(std::size_t column, std::size_t slot) {
        return m_ascii ? m_reader.GetAscii(m_record, column, slot)
                       : m_reader.Get(m_record, column, slot);
    }

    void WriteRow(const CheckResult& result) {
        // A short row is padded so that the added columns stand under their headers.
        const std::size_t fields = m_record.Fields.size();
        // Compared before subtracting, as the sizes are unsigned and a row longer than the header
        // would wrap round to a huge padding.
        const std::size_t padding = m_headerFields > fields ? m_headerFields - fields : 0;
        const std::string_view outcome = OutcomeText(result.Result);
        // The length must equal exactly what is put below; the 3 stands for the separators before
        // the added columns. A row of 40 bytes without padding, a CAP of 5, a province of 2, an
        // outcome of 10 and a line end of 2 take 62.
        char* at = m_buffer.Room(m_record.Text.size() + padding + 3 + result.Cap.size() +
                                 result.Prov.size() + outcome.size() + m_record.LineEnd.size());
        at = Output::Put(at, m_record.Text);
        at = std::fill_n(at, padding, m_sep);
        *at++ = m_sep;
        at = Output::PutShort(at, result.Cap);
        *at++ = m_sep;
        at = Output::PutShort(at, result.Prov);
        *at++ = m_sep;
        at = Output::PutOutcome(at, result.Result);
        // Must follow PutOutcome, whose fixed copy runs past the outcome's text and would wipe out
        // a line end already written there.
        Output::PutShort(at, m_record.LineEnd);
        // Tested only after a complete row, so a chunk handed on from here never ends in the
        // middle of one.
        if (m_buffer.Bytes().size() >= FlushAt) {
            m_out(m_buffer.Bytes());
            m_buffer.Clear();
        }
    }

    std::uint64_t BytesRead() const { return m_stream.BytesConsumed(); }
    // Hands on what is left since the last chunk. This may be empty, when the last row has just
    // filled a chunk.
    void Finish() { m_out(m_buffer.Bytes()); }

private:
    CsvReader& m_stream;
    const CheckOutput& m_out;
    Output m_buffer;
    CsvRecordView m_record;
    CsvFieldReader m_reader;
    bool m_ascii = true;
    char m_sep = ';';
    std::size_t m_headerFields = 0;
};

// A spreadsheet's sheet, read a row at a time and written as a workbook: every cell with its
// value and type, the three columns after the header's last, each "Esito" in its outcome's
// colour. A cell past the header's last column moves three columns on, so that the added
// columns stand whole under their headers.
class SheetList {
public:
    SheetList(ziplo::SheetReader& reader, const CheckOutput& out, CheckSummary& summary)
        : m_reader(reader), m_out(out), m_summary(summary) {
        summary.Form = ListForm::Spreadsheet;
    }

    bool Next() {
        if (!m_reader.Next(m_row)) {
            return false;
        }
        // Made with the first row and kept, so a sheet without rows never gets a writer.
        if (!m_writer) {
            // An OpenDocument sheet's name is known once its first row is read.
            m_summary.Sheet = m_reader.SheetName();
            // The reader's count and its list of names may differ in length; the larger is
            // reported.
            m_summary.Sheets = std::max(m_reader.SheetCount(), m_reader.SheetNames().size());
            m_writer.emplace(m_reader.Formats(), m_reader.SheetName());
        }
        return true;
    }
    // Only rows that hold a cell come; an empty row keeps its place by its number.
    bool Blank() const { return false; }
    void WriteBlank() {}

    std::vector<std::string> HeaderTexts() {
        // The cells stand in column order, so the last one gives the width. Columns without a cell
        // stay as empty texts, which keeps an index here equal to the sheet's column: cells in A
        // and D make four texts, the middle two empty.
        std::vector<std::string> texts(m_row.Cells.back().Column + 1);
        for (const ziplo::SheetCell& cell : m_row.Cells) {
            texts[cell.Column] = FieldAsCp1252(cell.Text, m_scratch[0]);
        }
        return texts;
    }
    void WriteHeader() {
        // The first column after the header's last, where the added ones begin. With a header
        // ending in column E (index 4) the width is 5, and they go to F, G and H.
        m_width = m_row.Cells.back().Column + 1;
        if (m_width + 3 > ziplo::SheetLimits::Columns) {
            throw CheckError("the header reaches column " + ziplo::ColumnName(m_width - 1) +
                                 ": the sheet has no room for the three columns added",
                             CheckFailure::BadWorkbook);
        }
        const ziplo::CellLook bold{true};
        for (const ziplo::SheetCell& cell : m_row.Cells) {
            m_writer->Cell(m_row.Number, cell.Column, cell, bold);
        }
        m_writer->Text(m_row.Number, m_width, "CAP ZIPLO", bold);
        m_writer->Text(m_row.Number, m_width + 1, "Prov. ZIPLO", bold);
        m_writer->Text(m_row.Number, m_width + 2, "Esito", bold);
        m_writer->SetHeader(m_row.Number, m_width + 2);
    }

    std::string_view Field(std::size_t column, std::size_t slot) {
        // A binary search, which relies on the row's cells being sorted by column. Empty cells are
        // not in the list, so the one found must still be compared with the column asked for.
        const auto cell = std::lower_bound(
            m_row.Cells.begin(), m_row.Cells.end(), column,
            [](const ziplo::SheetCell& c, std::size_t at) { return c.Column < at; });
        if (cell == m_row.Cells.end() || cell->Column != column) {
            return {};
        }
        // A CAP the sheet holds as a number lost its leading zeros, however many: 51 is 00051.
        const std::string_view text = cell->Text;
        // Only a number cell made of one to four digits is padded; text cells and numbers with a
        // sign or a decimal point are checked as they stand. The zeros go to the checker alone,
        // since WriteRow writes the cell itself.
        if (slot == CapColumn && cell->Type == ziplo::CellType::Number && !text.empty() &&
            text.size() < 5 && text.find_first_not_of("0123456789") == std::string_view::npos) {
            std::string& padded = m_scratch[slot];
            padded.assign(5 - text.size(), '0');
            padded += text;
            return padded;
        }
        // The view may lie in this slot's scratch string. As each role has its own slot, the
        // fields of one address do not overwrite each other.
        return FieldAsCp1252(text, m_scratch[slot]);
    }

    void WriteRow(const CheckResult& result) {
        for (const ziplo::SheetCell& cell : m_row.Cells) {
            std::uint32_t column = cell.Column;
            // With a header width of 5, a cell at index 4 stays and one at 5 moves to 8, just
            // after the added columns at 5, 6 and 7.
            if (column >= m_width) {
                column += 3;
                if (column >= ziplo::SheetLimits::Columns) {
                    // Throwing here loses nothing already handed on, because a workbook reaches
                    // the output function only in Finish. Row numbers count from 0 inside and from
                    // 1 in the message.
                    throw CheckError("row " + std::to_string(m_row.Number + 1) +
                                         ": a cell in column " + ziplo::ColumnName(cell.Column) +
                                         " has no room to move past the three columns added",
                                     CheckFailure::BadWorkbook);
                }
            }
            m_writer->Cell(m_row.Number, column, cell);
        }
        const ziplo::Standing standing = ziplo::StandingOf(result.Result);
        m_writer->Text(m_row.Number, m_width, result.Cap);
        m_writer->Text(m_row.Number, m_width + 1, result.Prov);
        m_writer->Text(m_row.Number, m_width + 2, OutcomeText(result.Result),
                       {false, true, ziplo::StandingColor(standing), ziplo::StandingInk(standing)});
    }

    std::uint64_t BytesRead() const { return m_reader.Position(); }
    // The writer exists by now: CheckRows calls this only after a header row was read, and the
    // Next that read it made the writer.
    void Finish() { m_writer->Finish(m_out); }

private:
    ziplo::SheetReader& m_reader;
    const CheckOutput& m_out;
    CheckSummary& m_summary;
    std::optional<ziplo::SheetWriter> m_writer;
    ziplo::SheetRow m_row;
    std::array<std::string, CsvFieldReader::Slots> m_scratch;
    std::uint32_t m_width = 0;
};

// Every row of a list checked: the first that holds anything is the header.
template <class List>
void CheckRows(List& list, AddressChecker& checker, const CheckProgress& progress,
               std::size_t progressEvery, const NamedColumns& named, CheckSummary& summary) {
    // An interval of 0 would make the remainder below divide by zero; it is taken as 1.
    progressEvery = std::max<std::size_t>(progressEvery, 1);
    std::vector<std::size_t> columns;
    bool header = false;
    while (list.Next()) {
        if (list.Blank()) {
            list.WriteBlank();
            continue;
        }
        if (!header) {
            // The columns are found before the header is written, so a list refused for its header
            // gets no header row written.
            columns = FindListColumns(list.HeaderTexts(), named, summary.ColumnsUsed);
            list.WriteHeader();
            header = true;
            continue;
        }
        Address address;
        // The role serves as the slot too, which gives the six fields separate storage until the
        // checker has seen them.
        address.Comune = list.Field(columns[ComuneColumn], ComuneColumn);
        address.Province = list.Field(columns[ProvinceColumn], ProvinceColumn);
        address.Cap = list.Field(columns[CapColumn], CapColumn);
        address.Street = list.Field(columns[StreetColumn], StreetColumn);
        address.Number = list.Field(columns[NumberColumn], NumberColumn);
        address.Locality = list.Field(columns[LocalityColumn], LocalityColumn);
        const CheckResult result = checker.Check(address);
        list.WriteRow(result);
        ++summary.Counts[static_cast<std::size_t>(result.Result)];
        ++summary.Rows;
        // Reported once the next row is done: with an interval of 100, row 101 reports 100 and row
        // 201 reports 200. A list of exactly 100 rows reports nothing.
        if (progress && summary.Rows > progressEvery && (summary.Rows - 1) % progressEvery == 0) {
            progress(summary.Rows - 1, list.BytesRead());
        }
    }
    // A list with nothing but blank lines ends here as well, before Finish is called.
    if (!header) {
        throw CheckError("the list is empty: it has no header row", CheckFailure::Empty);
    }
    list.Finish();
}

// A spreadsheet read into memory from a stream that cannot go back (standard input); its
// compressed bytes are bounded as a member's inflated ones are.
std::string ReadWhole(std::FILE* in, std::string head) {
    char buffer[65536];
    // head already holds the first bytes, which the stream will not give again, so the rest is
    // appended to it. The limit is checked after each piece, and memory therefore passes it by at
    // most one buffer.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        head.append(buffer, got);
        if (head.size() > ziplo::SheetLimits::InflateCeiling) {
            throw CheckError("the spreadsheet is larger than any list", CheckFailure::BadWorkbook);
        }
    }
    // fread returns 0 both at the end and on an error; only ferror tells a complete file from a
    // broken one.
    if (std::ferror(in)) {
        throw CsvReadError(std::string("read error: ") + std::strerror(errno));
    }
    return head;
}

CheckSummary CheckSpreadsheet(std::FILE* in, std::string head, const CheckOutput& out,
                              AddressChecker& checker, const CheckProgress& progress,
                              std::size_t progressEvery, const NamedColumns& named,
                              std::string_view sheet) {
    CheckSummary summary;
    try {
        std::unique_ptr<ziplo::SheetReader> reader;
        // A file that can go back is read from its start, and the bytes in head are not needed.
        // Otherwise the whole stream is gathered in memory behind them.
        if (std::fseek(in, 0, SEEK_SET) == 0) {
            reader = ziplo::SheetReader::Open(in, sheet);
        } else {
            reader = ziplo::SheetReader::Open(ReadWhole(in, std::move(head)), sheet);
        }
        // The list holds references to the reader, the output function and the summary, so it is
        // made last and goes first.
        SheetList list(*reader, out, summary);
        CheckRows(list, checker, progress, progressEvery, named, summary);
    } catch (const ziplo::SheetReadError& e) {
        // A failed read is kept apart from a workbook that is wrong in itself and takes the same
        // type as in a CSV list, so callers handle both forms alike.
        throw CsvReadError(e.what());
    } catch (const ziplo::SheetError& e) {
        throw CheckError(ziplo::SpreadsheetsSupported()
                             ? std::string("the spreadsheet cannot be read: ") + e.what()
                             : std::string(e.what()),
                         CheckFailure::BadWorkbook);
    }
    return summary;
}

} // namespace

// Tells the form of a list ahead of the check and leaves the file at its start for it. A stream
// that cannot seek is answered as Csv without being read, and so is an old Excel workbook, which
// CheckList then refuses with its own message.
ListForm ListFormOf(std::FILE* in) {
    // A pipe's first bytes, once read, would be lost to the check.
    if (std::fseek(in, 0, SEEK_CUR) != 0) {
        return ListForm::Csv;
    }
    char head[ziplo::ContainerHeadSize];
    const std::size_t got = std::fread(head, 1, sizeof head, in);
    // Goes back to the very beginning, not to where the file stood on entry.
    if (std::fseek(in, 0, SEEK_SET) != 0) {
        return ListForm::Csv;
    }
    return ziplo::ContainerOf({head, got}) == ziplo::Container::Zip ? ListForm::Spreadsheet
                                                                    : ListForm::Csv;
}

CheckSummary CheckList(std::FILE* in, const CheckOutput& out, AddressChecker& checker,
                       const CheckProgress& progress, std::size_t progressEvery,
                       const NamedColumns& named, std::string_view sheet) {
    // The first bytes tell a spreadsheet from CSV; a stream that cannot go back hands them on.
    std::string head(ziplo::ContainerHeadSize, ' ');
    // Cut to the bytes really read, since a list may be shorter than the head asked for.
    head.resize(std::fread(head.data(), 1, head.size(), in));
    if (std::ferror(in)) {
        throw CsvReadError(std::string("read error: ") + std::strerror(errno));
    }
    switch (ziplo::ContainerOf(head)) {
    case ziplo::Container::Zip:
        return CheckSpreadsheet(in, std::move(head), out, checker, progress, progressEvery, named,
                                sheet);
    case ziplo::Container::Ole:
        throw CheckError("the list is an Excel 97-2003 workbook (.xls), or a workbook locked by a "
                         "password; save it as .xlsx (without a password) or as CSV",
                         CheckFailure::OldWorkbook);
    case ziplo::Container::Text:
        break;
    }
    // A sheet asked for in a CSV list is an error; ignoring it would check something other than
    // what the user meant.
    if (!sheet.empty()) {
        throw CheckError(std::string(SheetOption) +
                         " names a sheet, but the list is CSV text, which has none");
    }
    // Kept outside the lambda because the reader calls it many times. It counts the bytes of head
    // already handed over; both are captured by reference and outlive the stream.
    std::size_t given = 0;
    // Replays head first and then goes on from the file, so no seek is needed and a pipe works
    // too. With a head of 8 bytes and room for 65,536, the first call copies 8 and reads up to
    // 65,528 more. Returning 0 means the end.
    CsvReader stream([&](char* into, std::size_t room) -> std::size_t {
        std::size_t n = 0;
        if (given < head.size()) {
            n = std::min(room, head.size() - given);
            std::memcpy(into, head.data() + given, n);
            given += n;
        }
        if (n < room) {
            const std::size_t got = std::fread(into + n, 1, room - n, in);
            // An error is thrown only when nothing came with it. Bytes read just before it are
            // passed on first, and the error shows at the next call.
            if (got == 0 && std::ferror(in)) {
                throw CsvReadError(std::string("read error: ") + std::strerror(errno));
            }
            n += got;
        }
        return n;
    });
    CheckSummary summary;
    CsvList list(stream, out, summary);
    CheckRows(list, checker, progress, progressEvery, named, summary);
    return summary;
}
