#include "CheckList.h"

#include "names/HeaderColumns.h"
#include "text/Cp1252.h"
#include "text/Csv.h"
#include "text/Encoding.h"

#include <algorithm>

namespace {
constexpr std::size_t FlushAt = std::size_t{1} << 20;

static_assert(AddressColumnCount <= CsvFieldReader::Slots);

// The columns the user named, then the others by what their headers mean.
std::vector<std::size_t> FindListColumns(const CsvRecordView& header, const NamedColumns& named,
                                         std::vector<std::string>& used) {
    std::vector<std::string> texts;
    CsvFieldReader reader;
    for (std::size_t i = 0; i < header.Fields.size(); ++i) {
        texts.emplace_back(reader.Get(header, i, 0));
    }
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
        if (!column) {
            throw CheckError(std::string(ColumnOptions[role]) + " " + named[role] + ": " + error);
        }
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
    if (found.Tied) {
        const auto& [role, first, second] = *found.Tied;
        throw CheckError("two columns fit the " + std::string(roles[role].Name) + " equally: \"" +
                             Cp1252ToUtf8(texts[first]) + "\" (column " +
                             std::to_string(first + 1) + ") and \"" + Cp1252ToUtf8(texts[second]) +
                             "\" (column " + std::to_string(second + 1) + "); say which with " +
                             std::string(ColumnOptions[role]),
                         CheckFailure::ColumnsTied);
    }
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

} // namespace

CheckSummary CheckCsv(std::FILE* in, const CheckOutput& out, AddressChecker& checker,
                      const CheckProgress& progress, std::size_t progressEvery,
                      const NamedColumns& named) {
    progressEvery = std::max<std::size_t>(progressEvery, 1);
    CsvReader stream(in);
    std::string_view head = stream.Peek();
    if (Utf16ByByteOrderMark(head) || LooksLikeUtf16WithoutMark(head)) {
        throw CheckError("the list is UTF-16 text; save it as CSV (UTF-8 or Windows) first",
                         CheckFailure::Utf16);
    }
    if (HasNulBytes(head)) {
        throw CheckError("the list holds NUL bytes: it is not a text file", CheckFailure::NotText);
    }
    std::string buffer;
    buffer.reserve(FlushAt + 4096);
    if (head.starts_with(Utf8ByteOrderMark)) {
        buffer.append(Utf8ByteOrderMark);
        stream.Skip(Utf8ByteOrderMark.size());
        head.remove_prefix(Utf8ByteOrderMark.size());
    }
    CheckSummary summary;
    const char detected = DetectSeparator(head);
    summary.Separator = detected != 0 ? detected : ';';
    const char sep = summary.Separator;
    stream.SetSeparator(sep);

    CsvRecordView record;
    std::vector<std::size_t> columns;
    std::size_t headerFields = 0;
    bool header = false;
    CsvFieldReader reader;
    while (stream.Next(record)) {
        if (record.Blank()) {
            buffer.append(record.LineEnd);
            continue;
        }
        buffer.append(record.Text);
        if (!header) {
            columns = FindListColumns(record, named, summary.ColumnsUsed);
            headerFields = record.Fields.size();
            header = true;
            buffer.append(1, sep).append("CAP ZIPLO").append(1, sep).append("Prov. ZIPLO");
            buffer.append(1, sep).append("Esito").append(record.LineEnd);
            continue;
        }
        Address address;
        address.Comune = reader.Get(record, columns[ComuneColumn], ComuneColumn);
        address.Province = reader.Get(record, columns[ProvinceColumn], ProvinceColumn);
        address.Cap = reader.Get(record, columns[CapColumn], CapColumn);
        address.Street = reader.Get(record, columns[StreetColumn], StreetColumn);
        address.Number = reader.Get(record, columns[NumberColumn], NumberColumn);
        address.Locality = reader.Get(record, columns[LocalityColumn], LocalityColumn);
        const CheckResult result = checker.Check(address);
        // A short row is padded so that the added columns stand under their headers.
        for (std::size_t i = record.Fields.size(); i < headerFields; ++i) {
            buffer += sep;
        }
        buffer.append(1, sep).append(result.Cap).append(1, sep).append(result.Prov);
        buffer.append(1, sep).append(OutcomeText(result.Result)).append(record.LineEnd);
        ++summary.Counts[static_cast<std::size_t>(result.Result)];
        ++summary.Rows;
        if (progress && summary.Rows > progressEvery && (summary.Rows - 1) % progressEvery == 0) {
            progress(summary.Rows - 1, stream.BytesConsumed());
        }
        if (buffer.size() >= FlushAt) {
            out(buffer);
            buffer.clear();
        }
    }
    if (!header) {
        throw CheckError("the list is empty: it has no header row", CheckFailure::Empty);
    }
    out(buffer);
    return summary;
}
