#pragma once

// The one CSV reader: a field that starts with '"' is quoted, separators and line ends inside it
// are text and "" stands for one '"' (text after the closing quote is kept); a quote inside an
// unquoted field is text; a record ends at CR LF, LF or CR. It hands out each record's bytes as
// they stand, so that a caller can write them back unchanged, and it holds one chunk of the input
// at a time: a list of any length is read in memory of the size of its longest record, which may
// not pass CsvRecordLimit. Bytes in memory are read in place.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Encoding.h"

class CsvError : public std::runtime_error {
public:
    explicit CsvError(const std::string& message) : std::runtime_error(message) {}
};

// The file itself could not be read (a disk or a network share failing), whatever it holds:
// nothing to correct in the list.
class CsvReadError : public CsvError {
public:
    using CsvError::CsvError;
};

// Longest record read, line end not counted: a CSV list has no record near that long, and a file
// that does is no such list.
inline constexpr std::size_t CsvRecordLimit = std::size_t{1} << 20;

struct CsvRecordView {
    std::string_view Text;                // the record without its line end
    std::string_view LineEnd;             // CR LF, LF, CR, or empty at the end of the input
    std::vector<std::string_view> Fields; // each field's bytes, quotes included
    std::size_t Line = 0;                 // line where the record starts, from 1

    // An empty line: one empty field.
    bool Blank() const { return Text.empty(); }
};

// Fills up to room bytes at into; 0 at the end of the input. Throws CsvError on a read error.
using CsvSource = std::function<std::size_t(char* into, std::size_t room)>;

class CsvReader {
public:
    // Reads bytes in memory, in place: the records are views into them.
    explicit CsvReader(std::string_view bytes);
    // Reads a chunk at a time.
    explicit CsvReader(CsvSource source, std::size_t chunkSize = std::size_t{1} << 20);
    // Reads a file the caller opened and closes.
    explicit CsvReader(std::FILE* file, std::size_t chunkSize = std::size_t{1} << 20);

    // The first bytes of the input as they are, without consuming them: the first chunk.
    std::string_view Peek();

    // Steps over the first n bytes of what Peek gave (a byte-order mark), outside any record.
    void Skip(std::size_t n);

    void SetSeparator(char separator) { m_separator = separator; }

    // The next record, valid until the next call; false at the end of the input. Throws CsvError
    // naming the line for a quoted field that is not closed, a record over the limit and a NUL
    // byte (no text holds one), and for a read error.
    bool Next(CsvRecordView& record);

    // Bytes of the input handed out so far, line ends included.
    std::uint64_t BytesConsumed() const { return m_consumed; }

private:
    // Reads more after the unconsumed bytes (moved to the front, the buffer grown when full);
    // false at the end of the input.
    bool Fill();
    // Splits the record at m_begin; false when it needs bytes not read yet.
    bool Scan(CsvRecordView& record, bool atEnd);
    [[noreturn]] static void Refuse(std::size_t line, std::string_view what);

    CsvSource m_source;
    std::size_t m_chunk = 0;
    std::string m_buffer;
    const char* m_data = nullptr;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::size_t m_checked = 0; // bytes before it hold no NUL
    bool m_eof = false;
    char m_separator = ';';
    std::size_t m_line = 1;
    std::uint64_t m_consumed = 0;
};

// The separator of a CSV text, told from its first line: ';' or ',', whichever appears more
// often outside quotes (';' on a tie); 0 when the line holds neither.
char DetectSeparator(std::string_view text);

// A field's text: a quoted field without its quotes and with "" made one '"'; any other field
// as it stands. Uses scratch only when the field was quoted.
std::string_view FieldText(std::string_view field, std::string& scratch);

// Reads a record's fields as cp1252, each judged on its own, so that a list that mixes UTF-8 and
// cp1252 rows still reads. Each slot keeps its own scratch: the fields a caller reads into
// different slots stay valid together, until the slot is read again.
class CsvFieldReader {
public:
    static constexpr std::size_t Slots = 6;

    // The field at column (empty past the record's end) in slot; read and approximated as
    // FieldAsCp1252 gives them.
    std::string_view Get(const CsvRecordView& record, std::size_t column, std::size_t slot,
                         FieldEncoding* read = nullptr, std::size_t* approximated = nullptr) {
        if (column >= record.Fields.size()) {
            return {};
        }
        Scratch& s = m_slots[slot];
        return FieldAsCp1252(FieldText(record.Fields[column], s.Unquoted), s.Converted, read,
                             approximated);
    }
    // The same for a record of plain ASCII (IsAscii of its text), told once for the record: no
    // field of it needs converting.
    std::string_view GetAscii(const CsvRecordView& record, std::size_t column, std::size_t slot) {
        if (column >= record.Fields.size()) {
            return {};
        }
        return FieldText(record.Fields[column], m_slots[slot].Unquoted);
    }

private:
    struct Scratch {
        std::string Unquoted;
        std::string Converted;
    };
    std::array<Scratch, Slots> m_slots;
};
