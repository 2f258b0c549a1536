/*
 * Cuts a stream of bytes into CSV records whose fields are views into one buffer. Next has Scan
 * split the bytes between m_begin and m_end; when the record is not complete there, Fill moves the
 * unread bytes to the front and reads more, and Scan starts the record again. Fill may move or
 * reallocate the bytes, so a view from Peek or Next must not be kept across a later read.
 * FieldText then turns a field's raw bytes into its text.
 */
#include "CsvStream.h"

#include "CsvReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

CsvStream::CsvStream(std::FILE* file, std::size_t chunkSize) : m_file(file) {
    // The buffer must not be empty: doubling zero stays zero, and a read of no bytes would pass
    // for the end of the input.
    m_buffer.resize(chunkSize < 64 ? 64 : chunkSize);
}

bool CsvStream::Fill() {
    if (m_eof) {
        return false;
    }
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    // Full even after the move, so one record fills it all: a record of 100 bytes makes a buffer
    // of 64 grow to 128.
    if (m_end == m_buffer.size()) {
        m_buffer.resize(m_buffer.size() * 2);
    }
    const std::size_t got = std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file);
    m_end += got;
    if (got == 0) {
        if (std::ferror(m_file)) {
            throw CsvError(std::string("read error: ") + std::strerror(errno));
        }
        m_eof = true;
        return false;
    }
    return true;
}

std::string_view CsvStream::Peek() {
    if (m_end == m_begin) {
        Fill();
    }
    return {m_buffer.data() + m_begin, m_end - m_begin};
}

void CsvStream::Skip(std::size_t n) {
    n = std::min(n, m_end - m_begin);
    m_begin += n;
    m_consumed += n;
}

bool CsvStream::Next(CsvRecordView& record) {
    for (;;) {
        // Without this test, an input ending in a line end would give one more, blank record.
        if (m_begin == m_end && !Fill()) {
            return false;
        }
        if (Scan(record, m_eof)) {
            return true;
        }
        // The result can be ignored: at the end of the input m_eof is now set, and Scan then
        // either gives a record or throws.
        Fill();
    }
}

// Members change only once the record is complete, so a failed try leaves nothing to undo.
bool CsvStream::Scan(CsvRecordView& record, bool atEnd) {
    const char* const data = m_buffer.data();
    const std::size_t end = m_end;
    const char sep = m_separator;
    std::size_t pos = m_begin;
    std::size_t lines = 0; // line ends inside quoted fields
    record.Fields.clear();
    for (;;) {
        const std::size_t start = pos;
        if (pos < end && data[pos] == '"') {
            ++pos;
            for (;;) {
                if (pos >= end) {
                    if (atEnd) {
                        throw CsvError("line " + std::to_string(m_line) +
                                       ": a quoted field is not closed");
                    }
                    return false;
                }
                const char c = data[pos];
                if (c == '"') {
                    if (pos + 1 >= end && !atEnd) {
                        return false; // "" may go on in the next chunk
                    }
                    if (pos + 1 < end && data[pos + 1] == '"') {
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                // CR LF is counted once, at its LF.
                if (c == '\n' || (c == '\r' && (pos + 1 >= end || data[pos + 1] != '\n'))) {
                    ++lines;
                }
                ++pos;
            }
        }
        // Text after a closing quote stays in the field: "a"b is one field.
        while (pos < end) {
            const char c = data[pos];
            if (c == sep || c == '\n' || c == '\r') {
                break;
            }
            ++pos;
        }
        if (pos >= end && !atEnd) {
            return false;
        }
        record.Fields.emplace_back(data + start, pos - start);
        if (pos < end && data[pos] == sep) {
            ++pos;
            continue;
        }
        break;
    }
    std::size_t lineEnd = 0;
    if (pos < end) {
        if (data[pos] == '\r') {
            if (pos + 1 >= end && !atEnd) {
                return false; // CR LF may be cut between chunks
            }
            lineEnd = pos + 1 < end && data[pos + 1] == '\n' ? 2 : 1;
        } else {
            lineEnd = 1;
        }
    }
    record.Text = std::string_view(data + m_begin, pos - m_begin);
    record.LineEnd = std::string_view(data + pos, lineEnd);
    record.Line = m_line;
    m_line += lines + 1;
    m_consumed += pos + lineEnd - m_begin;
    m_begin = pos + lineEnd;
    return true;
}

std::string_view FieldText(std::string_view field, std::string& scratch) {
    if (field.empty() || field.front() != '"') {
        return field;
    }
    scratch.clear();
    std::size_t pos = 1;
    while (pos < field.size()) {
        const char c = field[pos];
        if (c == '"') {
            if (pos + 1 < field.size() && field[pos + 1] == '"') {
                scratch += '"';
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        scratch += c;
        ++pos;
    }
    // With the quotes undone, "a""b"c gives a"bc.
    scratch.append(field.substr(pos)); // text after the closing quote
    return scratch;
}
