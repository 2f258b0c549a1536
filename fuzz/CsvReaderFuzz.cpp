// The CSV reader: any bytes read the same in memory and a chunk at a time, down to a byte per
// chunk, or fail with the same message; the records and their line ends rebuild the input, and each
// record's fields and separators rebuild the record.
#include "FuzzCheck.h"
#include "text/Csv.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
struct Read {
    std::vector<std::string> Records; // line, fields and line end of each record
    std::string Rebuilt;
    std::string Error;
};

Read ReadAll(CsvReader& reader, char separator) {
    Read read;
    try {
        reader.SetSeparator(separator);
        CsvRecordView record;
        while (reader.Next(record)) {
            std::string joined;
            std::string shown = std::to_string(record.Line) + ":";
            for (std::size_t i = 0; i < record.Fields.size(); ++i) {
                joined.append(i == 0 ? "" : std::string(1, separator)).append(record.Fields[i]);
                shown.append("[").append(record.Fields[i]).append("]");
            }
            Require(joined == record.Text, "the fields and separators rebuild the record");
            Require(record.Blank() == record.Text.empty(), "a blank record is an empty one");
            read.Records.push_back(shown + "|" + std::string(record.LineEnd));
            read.Rebuilt.append(record.Text).append(record.LineEnd);
        }
        Require(reader.BytesConsumed() == read.Rebuilt.size(), "every byte handed out is counted");
    } catch (const CsvError& e) {
        read.Error = e.what();
        Require(read.Error.rfind("line ", 0) == 0, "an error names its line");
    }
    return read;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = AsText(data, size);
    // The first byte chooses the separator and the chunk size (1 to 64 bytes).
    std::size_t chunk = 1;
    char separator = ';';
    if (!bytes.empty()) {
        const auto b = static_cast<unsigned char>(bytes[0]);
        separator = (b & 0x80) != 0 ? ',' : ';';
        chunk = 1 + (b & 0x3F);
        bytes.remove_prefix(1);
    }
    const std::string text(bytes);

    Read whole;
    try {
        CsvReader inMemory{std::string_view(text)};
        whole = ReadAll(inMemory, separator);
    } catch (const CsvError& e) {
        whole.Error = e.what();
    }
    std::size_t at = 0;
    CsvReader chunked(
        [&](char* into, std::size_t room) {
            const std::size_t n = std::min({chunk, room, text.size() - at});
            std::memcpy(into, text.data() + at, n);
            at += n;
            return n;
        },
        chunk);
    const Read pieces = ReadAll(chunked, separator);

    // Bytes in memory are refused before any record is handed out; chunks only as they come.
    Require(whole.Error == pieces.Error, "the same error in memory and in chunks");
    if (whole.Error.empty()) {
        Require(whole.Records == pieces.Records, "the same records in memory and in chunks");
        Require(whole.Rebuilt == text, "the records and their line ends rebuild the input");
    }
    return 0;
}
