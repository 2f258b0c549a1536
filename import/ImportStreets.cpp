/*
 * Turns the bytes of a city's street list into the text of its table. UTF-16 input is converted to
 * UTF-8 first; other input is decoded field by field, since one file may mix UTF-8 and cp1252. The
 * first record that is not blank is the header: it settles the columns and any known layout, and
 * with them the StreetFold that takes the rows after it. The table is asked of the fold once the
 * last row is in. A single ImportReport is filled by the decoder, the fold and the loop as they
 * go.
 */
#include "StreetImport.h"

#include "ImportColumns.h"
#include "ImportLayout.h"
#include "StreetFold.h"

#include "names/StreetNames.h"
#include "text/Csv.h"

#include <algorithm>
#include <optional>

namespace {
// Reads a record's fields as cp1252, each judged on its own, and notes how each was read.
class FieldDecoder {
public:
    explicit FieldDecoder(ImportReport& report) : m_report(report) {}

    // The slot keeps apart fields that are in use together: the row loop passes five views to one
    // Add call and so gives each its own slot, while the header loop copies each name at once and
    // can reuse slot 0.
    std::string_view Get(const CsvRecordView& record, std::size_t column, std::size_t slot) {
        FieldEncoding read = FieldEncoding::Ascii;
        const std::string_view text =
            m_fields.Get(record, column, slot, &read, &m_report.Approximated);
        // An ASCII field sets neither flag, because its bytes mean the same in both encodings and
        // prove nothing.
        m_utf8 = m_utf8 || read == FieldEncoding::Utf8;
        m_cp1252 = m_cp1252 || read == FieldEncoding::Cp1252;
        return text;
    }

    // Belongs after the last Get. A list with nothing but ASCII is reported as UTF-8, one cp1252
    // field among ASCII ones makes it cp1252, and fields of both kinds make it mixed. UTF-16 was
    // settled by its byte-order mark and stays.
    void Finish() {
        if (m_report.Encoding == TextEncoding::Utf16Le ||
            m_report.Encoding == TextEncoding::Utf16Be) {
            return;
        }
        m_report.Encoding = m_cp1252 ? TextEncoding::Cp1252 : TextEncoding::Utf8;
        m_report.Mixed = m_cp1252 && m_utf8;
    }

private:
    ImportReport& m_report;
    CsvFieldReader m_fields;
    bool m_utf8 = false;
    bool m_cp1252 = false;
};

// The records of a list in UTF-8 or cp1252, header first, folded into a table.
std::string ImportRecords(std::string_view text, std::string_view province, ImportReport& report) {
    if (HasNulBytes(text)) {
        throw ImportError(LooksLikeUtf16WithoutMark(text)
                              ? "the file holds NUL bytes: it looks like UTF-16 without a "
                                "byte-order mark, which cannot be told apart safely; save it as "
                                "UTF-8, or as UTF-16 with its byte-order mark"
                              : "the file holds NUL bytes: it is not a text file");
    }
    // Left in place, the mark would become part of the first column's name.
    if (text.starts_with(Utf8ByteOrderMark)) {
        text.remove_prefix(Utf8ByteOrderMark.size());
    }
    // Blank: only bytes that a name leaves out.
    if (std::all_of(text.begin(), text.end(), [](char c) {
            // Where char is signed, bytes from 0x80 up are negative and would pass as blanks
            // without this cast. A text of no bytes also counts as blank, since all_of holds for
            // an empty range.
            const auto u = static_cast<unsigned char>(c);
            return u <= ' ' || u == 0xA0;
        })) {
        throw ImportError("the file is empty");
    }
    const char separator = DetectSeparator(text);
    if (separator == 0) {
        throw ImportError("the header row has neither \";\" nor \",\" between column names");
    }
    report.Separator = separator;
    CsvReader reader(text);
    reader.SetSeparator(separator);
    FieldDecoder decoder(report);
    // Empty until the header has been read, so it also tells the loop whether the next record is
    // the header or a row.
    std::optional<StreetFold> fold;
    CsvRecordView record;
    ImportColumns columns;
    std::size_t needed = 0;
    while (reader.Next(record)) {
        if (record.Blank()) {
            continue;
        }
        if (!fold) {
            std::vector<std::string> names;
            for (std::size_t i = 0; i < record.Fields.size(); ++i) {
                names.push_back(TidyName(decoder.Get(record, i, 0), false));
            }
            // Known layouts come first: their headers also hold ordinary column names, and the
            // general search would take the columns without the layout's meaning for codes and
            // short CAPs.
            const ImportLayout* layout = FindImportLayout(names, columns, report.ColumnsUsed);
            if (layout == nullptr) {
                columns = FindImportColumns(names, report.ColumnsUsed);
            } else if (layout->Province != province) {
                // Three-digit CAPs would be completed with the prefix of the layout's city, giving
                // wrong CAPs for a city elsewhere, so the import stops.
                const std::string city(layout->City);
                throw ImportError("the list has the layout " + std::string(layout->Name) +
                                  ": its CAPs are " + city +
                                  "'s, given by their last three digits; import it as " + city);
            } else {
                report.Layout = layout->Name;
                report.GenericCap = layout->GenericCap;
                report.CapPrefix = layout->CapPrefix;
            }
            fold.emplace(report, layout);
            // The shortest row that can still be used. With the name in column 1 and the CAP in
            // column 4, needed is 5 and a row of four fields is skipped; missing optional columns
            // do not count against a row.
            needed = std::max(columns.Name, columns.Cap) + 1;
            continue;
        }
        ++report.RowsRead;
        if (record.Fields.size() < needed) {
            ++report.SkippedShort;
            continue;
        }
        fold->Add(decoder.Get(record, columns.Designation, 0), columns.Designation != NoColumn,
                  decoder.Get(record, columns.Name, 1), decoder.Get(record, columns.Cap, 2),
                  decoder.Get(record, columns.Number, 3), decoder.Get(record, columns.District, 4));
    }
    decoder.Finish();
    // Without a header there is no fold, and the empty table leads to the same error as a list
    // whose rows were all skipped.
    std::string table = fold ? fold->Table(province) : std::string();
    if (table.empty()) {
        throw ImportError("no row has a street name and a five-digit CAP (" +
                          std::to_string(report.RowsRead) + " rows read)");
    }
    return table;
}
} // namespace

std::string ImportReport::EncodingText() const {
    if (Mixed) {
        return "UTF-8 and cp1252, field by field";
    }
    return std::string(EncodingName(Encoding));
}

ImportResult ImportStreets(std::string_view csvBytes, std::string_view province) {
    ImportResult result;
    ImportReport& report = result.Report;
    // UTF-8 or cp1252 is told field by field as the records are read.
    report.Encoding = Utf16ByByteOrderMark(csvBytes).value_or(TextEncoding::Utf8);
    try {
        if (report.Encoding == TextEncoding::Utf16Le || report.Encoding == TextEncoding::Utf16Be) {
            const std::string utf8 =
                Utf16ToUtf8(csvBytes, report.Encoding == TextEncoding::Utf16Be);
            result.Table = ImportRecords(utf8, province, report);
        } else {
            result.Table = ImportRecords(csvBytes, province, report);
        }
    } catch (const CsvError& e) {
        throw ImportError(e.what());
    }
    return result;
}
