#include "CheckList.h"

#include "names/HeaderColumns.h"
#include "text/Cp1252.h"
#include "text/Csv.h"
#include "text/Encoding.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// The checked list as it is written, a chunk at a time: a row's bytes are placed at once.
class Output {
public:
    Output() : m_bytes(FlushAt + 4096) {}
    // Room for n bytes more, at the end, and Slack bytes past them that may be written over.
    static constexpr std::size_t Slack = 32;
    char* Room(std::size_t n) {
        if (m_size + n + Slack > m_bytes.size()) {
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
        if (!text.empty()) {
            std::memcpy(at, text.data(), text.size());
        }
        return at + text.size();
    }
    // The same for the short texts of a row's end, without a call for the common lengths.
    static char* PutShort(char* at, std::string_view text) {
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
        static const auto padded = [] {
            std::array<std::array<char, Slack>, OutcomeCount> texts{};
            for (std::size_t i = 0; i < OutcomeCount; ++i) {
                const std::string_view text = OutcomeText(static_cast<Outcome>(i));
                std::copy(text.begin(), text.end(), texts[i].begin());
            }
            return texts;
        }();
        std::memcpy(at, padded[static_cast<std::size_t>(outcome)].data(), Slack);
        return at + OutcomeText(outcome).size();
    }
    std::string_view Bytes() const { return {m_bytes.data(), m_size}; }
    void Clear() { m_size = 0; }

private:
    std::vector<char> m_bytes;
    std::size_t m_size = 0;
};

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
    Output buffer;
    if (head.starts_with(Utf8ByteOrderMark)) {
        buffer.Append(Utf8ByteOrderMark);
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
            buffer.Append(record.LineEnd);
            continue;
        }
        if (!header) {
            columns = FindListColumns(record, named, summary.ColumnsUsed);
            headerFields = record.Fields.size();
            header = true;
            buffer.Append(record.Text).Append(sep).Append("CAP ZIPLO").Append(sep);
            buffer.Append("Prov. ZIPLO").Append(sep).Append("Esito").Append(record.LineEnd);
            continue;
        }
        const bool ascii = IsAscii(record.Text);
        const auto field = [&](std::size_t role) {
            return ascii ? reader.GetAscii(record, columns[role], role)
                         : reader.Get(record, columns[role], role);
        };
        Address address;
        address.Comune = field(ComuneColumn);
        address.Province = field(ProvinceColumn);
        address.Cap = field(CapColumn);
        address.Street = field(StreetColumn);
        address.Number = field(NumberColumn);
        address.Locality = field(LocalityColumn);
        const CheckResult result = checker.Check(address);
        // A short row is padded so that the added columns stand under their headers.
        const std::size_t padding =
            headerFields > record.Fields.size() ? headerFields - record.Fields.size() : 0;
        const std::string_view outcome = OutcomeText(result.Result);
        char* at = buffer.Room(record.Text.size() + padding + 3 + result.Cap.size() +
                               result.Prov.size() + outcome.size() + record.LineEnd.size());
        at = Output::Put(at, record.Text);
        at = std::fill_n(at, padding, sep);
        *at++ = sep;
        at = Output::PutShort(at, result.Cap);
        *at++ = sep;
        at = Output::PutShort(at, result.Prov);
        *at++ = sep;
        at = Output::PutOutcome(at, result.Result);
        Output::PutShort(at, record.LineEnd);
        ++summary.Counts[static_cast<std::size_t>(result.Result)];
        ++summary.Rows;
        if (progress && summary.Rows > progressEvery && (summary.Rows - 1) % progressEvery == 0) {
            progress(summary.Rows - 1, stream.BytesConsumed());
        }
        if (buffer.Bytes().size() >= FlushAt) {
            out(buffer.Bytes());
            buffer.Clear();
        }
    }
    if (!header) {
        throw CheckError("the list is empty: it has no header row", CheckFailure::Empty);
    }
    out(buffer.Bytes());
    return summary;
}
