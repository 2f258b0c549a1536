#include "CheckList.h"

#include "names/HeaderColumns.h"
#include "text/Csv.h"
#include "text/Encoding.h"

#include <algorithm>

namespace {
constexpr std::size_t FlushAt = std::size_t{1} << 20;

// Columns by their header's key ("Città" is CITTA, "Prov." is PROV), most usual first.
constexpr std::string_view ComuneKeys[] = {"COMUNE", "CITTA", "LOCALITA"};
constexpr std::string_view ProvinceKeys[] = {"PROVINCIA", "PROV"};
constexpr std::string_view CapKeys[] = {"CAP"};
constexpr std::string_view StreetKeys[] = {"INDIRIZZO", "VIA", "ADDRESS"};
constexpr std::string_view NumberKeys[] = {"CIVICO", "NUMERO"};
constexpr std::array<ColumnRole, 5> Roles{{{"comune", ComuneKeys},
                                           {"province", ProvinceKeys},
                                           {"CAP", CapKeys},
                                           {"street", StreetKeys},
                                           {"house number", NumberKeys}}};
enum RoleIndex { ComuneColumn, ProvinceColumn, CapColumn, StreetColumn, NumberColumn, RoleCount };

static_assert(RoleCount <= CsvFieldReader::Slots);

std::vector<std::size_t> FindListColumns(const CsvRecordView& header,
                                         std::vector<std::string>& used) {
    std::vector<std::string> texts;
    CsvFieldReader reader;
    for (std::size_t i = 0; i < header.Fields.size(); ++i) {
        texts.emplace_back(reader.Get(header, i, 0));
    }
    std::vector<std::size_t> columns = FindColumns(texts, Roles);
    AddColumnsUsed(texts, Roles, columns, used);
    if (columns[ComuneColumn] == NoColumn) {
        throw CheckError(
            "no comune column: the header has " + HeaderList(texts) +
                "; the comune is looked for under comune, citt\xC3\xA0, localit\xC3\xA0",
            CheckFailure::NoComuneColumn);
    }
    return columns;
}

} // namespace

CheckSummary CheckCsv(std::FILE* in, const CheckOutput& out, AddressChecker& checker,
                      const CheckProgress& progress, std::size_t progressEvery) {
    progressEvery = std::max<std::size_t>(progressEvery, 1);
    CsvReader stream(in);
    std::string_view head;
    try {
        head = stream.Peek();
    } catch (const CsvError& e) {
        throw CheckError(e.what());
    }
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
            columns = FindListColumns(record, summary.ColumnsUsed);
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
