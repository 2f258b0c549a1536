#pragma once

// A CSV reader that holds one chunk of the input at a time, so that a list of any length is
// read in memory of the size of its longest record. It splits records by the importer's rules
// (CsvReader.h): a field that starts with '"' is quoted, separators and line ends inside it are
// text and "" stands for one '"'; a record ends at CR LF, LF or CR. It hands out each record's
// bytes as they stand, so that a caller can write them back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct CsvRecordView {
    std::string_view Text;                // the record without its line end
    std::string_view LineEnd;             // CR LF, LF, CR, or empty at the end of the input
    std::vector<std::string_view> Fields; // each field's bytes, quotes included
    std::size_t Line = 0;                 // line where the record starts, from 1

    bool Blank() const { return Text.empty(); }
};

class CsvStream {
public:
    // Reads from a file the caller opened and closes.
    explicit CsvStream(std::FILE* file, std::size_t chunkSize = std::size_t{1} << 20);

    // The first bytes of the input, without consuming them: the first line when it fits one
    // chunk. Throws CsvError when the file cannot be read.
    std::string_view Peek();

    void SetSeparator(char separator) { m_separator = separator; }

    // Steps over the first n bytes of what Peek gave (a byte-order mark), outside any record.
    void Skip(std::size_t n);

    // The next record, valid until the next call; false at the end of the input. Throws
    // CsvError for a quoted field that is not closed and for a read error.
    bool Next(CsvRecordView& record);

    // Bytes of the input handed out so far, line ends included.
    std::uint64_t BytesConsumed() const { return m_consumed; }

private:
    // Reads more after the unconsumed bytes (moved to the front, the buffer grown when full);
    // false at the end of the input.
    bool Fill();
    // Splits the record at m_begin; false when it needs bytes not read yet.
    bool Scan(CsvRecordView& record, bool atEnd);

    std::FILE* m_file;
    std::string m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    char m_separator = ';';
    std::size_t m_line = 1;
    std::uint64_t m_consumed = 0;
};

// A field's text: a quoted field without its quotes and with "" made one '"'; any other field
// as it stands. Uses scratch only when the field was quoted.
std::string_view FieldText(std::string_view field, std::string& scratch);
