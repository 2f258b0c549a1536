/*
 * Cuts CSV bytes into records, either from a whole text in memory or from a source read in chunks,
 * and also guesses the separator and unquotes fields. Next asks Fill for bytes, looks for NULs in
 * the new ones and lets Scan try to cut one record; if Scan runs out of bytes it takes nothing,
 * and the record is scanned again from its start once more have come. The bytes from m_begin to
 * m_end are those not yet consumed. Records are views into these bytes, so for a chunked source a
 * later call that fills the buffer makes them stale.
 */
#include "Csv.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {
constexpr std::string_view NulMessage = "a NUL byte: the file is not CSV text";
constexpr std::string_view RecordTooLong = "a record is longer than 1 MiB: this is not a CSV list";

// The first separator, CR or LF from p on, or end: sixteen bytes at a time (a word at a time
// without SSE2), since most of a list's bytes lie inside its fields.
const char* FindFieldEnd(const char* p, const char* end, char sep) {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i s = _mm_set1_epi8(sep);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // Runs only while sixteen bytes are left, so a load cannot pass end. The plain loop at the
    // bottom handles the rest.
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, s), _mm_cmpeq_epi8(v, cr)),
                                          _mm_cmpeq_epi8(v, lf));
        // Bit i of the mask stands for byte i, so the lowest set bit is the first hit: with
        // "ROMA;" at p the mask has bit 4 set and the result is p + 4.
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits))) {
            return p + std::countr_zero(mask);
        }
    }
#else
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t Highs = 0x8080808080808080ULL;
    // Flags the top bit of each zero byte. The XORs below turn a byte equal to the one sought into
    // zero.
    const auto zeroBytes = [](std::uint64_t v) { return (v - Ones) & ~v & Highs; };
    const std::uint64_t sepWord = Ones * static_cast<unsigned char>(sep);
    for (; end - p >= 8; p += 8) {
        std::uint64_t w;
        // Copied with memcpy because p need not be aligned for a 64-bit read.
        std::memcpy(&w, p, sizeof w);
        const std::uint64_t hits =
            zeroBytes(w ^ sepWord) | zeroBytes(w ^ (Ones * 0x0D)) | zeroBytes(w ^ (Ones * 0x0A));
        if (hits != 0) {
            // A false hit only ever sits above a true one: the lowest flagged byte is the first.
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(hits)
                                                                       : std::countl_zero(hits);
            // The flag is the top bit of its byte, so on a little-endian machine a hit in byte 2
            // is bit 23, and 23 / 8 gives 2.
            return p + bit / 8;
        }
    }
#endif
    while (p != end && *p != sep && *p != '\n' && *p != '\r') {
        ++p;
    }
    return p;
}

// Line ends from begin up to end, quotes not heeded: near enough to find a stray byte.
std::size_t LineEndsBefore(const char* begin, const char* end) {
    std::size_t lines = 0;
    for (const char* p = begin; p != end; ++p) {
        // CR LF is counted once, at its LF, and a CR alone counts by itself: "a\r\nb\rc\n" has
        // three line ends.
        lines += *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n')) ? 1 : 0;
    }
    return lines;
}
} // namespace

// The text is not copied, so it must outlive the reader. Setting m_eof keeps Fill from ever asking
// for a source, and m_checked starts at the end because the search for a NUL is done here, for the
// whole text at once.
CsvReader::CsvReader(std::string_view bytes)
    : m_data(bytes.data()), m_end(bytes.size()), m_checked(bytes.size()), m_eof(true) {
    if (const void* nul = m_end > 0 ? std::memchr(m_data, 0, m_end) : nullptr) {
        Refuse(1 + LineEndsBefore(m_data, static_cast<const char*>(nul)), NulMessage);
    }
}

// A chunk size of 0 becomes 1, since a read with no room would return 0 and be taken for the end
// of the input.
CsvReader::CsvReader(CsvSource source, std::size_t chunkSize)
    : m_source(std::move(source)), m_chunk(chunkSize == 0 ? 1 : chunkSize) {
    m_buffer.resize(m_chunk);
    m_data = m_buffer.data();
}

CsvReader::CsvReader(std::FILE* file, std::size_t chunkSize)
    : CsvReader(
          [file](char* into, std::size_t room) {
              const std::size_t got = std::fread(into, 1, room, file);
              // fread returns 0 both at the end and on an error, and only ferror tells them apart.
              // Bytes that arrived before an error are handed on first.
              if (got == 0 && std::ferror(file)) {
                  throw CsvReadError(std::string("read error: ") + std::strerror(errno));
              }
              return got;
          },
          chunkSize) {
}

// Always throws, so callers need no path for what comes after it.
void CsvReader::Refuse(std::size_t line, std::string_view what) {
    throw CsvError("line " + std::to_string(line) + ": " + std::string(what));
}

bool CsvReader::Fill() {
    if (m_eof) {
        return false;
    }
    // Moves the unread bytes to the front, with memmove as the two ranges may overlap. The offsets
    // into the buffer shift by the same amount.
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_checked -= m_begin;
        m_begin = 0;
    }
    // With m_begin now 0, m_end is the length of what is still unread. The 2 allows for a CR LF
    // after a record of exactly the greatest length.
    if (m_end > CsvRecordLimit + 2) {
        // Room enough for the longest record and its line end, and still no end in sight.
        Refuse(m_line, RecordTooLong);
    }
    if (m_buffer.size() - m_end < m_chunk) {
        m_buffer.resize(m_end + m_chunk);
    }
    // Resizing may have moved the buffer, so the pointer is taken again before anything reads
    // through it.
    m_data = m_buffer.data();
    const std::size_t got = m_source(m_buffer.data() + m_end, m_chunk);
    if (got == 0) {
        m_eof = true;
        return false;
    }
    m_end += got;
    return true;
}

// Reads only when nothing is left unread, and consumes nothing. The view may hold fewer bytes than
// a chunk, and is empty when the input has ended.
std::string_view CsvReader::Peek() {
    if (m_end == m_begin) {
        Fill();
    }
    return {m_data + m_begin, m_end - m_begin};
}

// Cannot go beyond the bytes already loaded, so a larger n is cut down. The line number is not
// advanced, so a line end skipped here would not be counted.
void CsvReader::Skip(std::size_t n) {
    n = n < m_end - m_begin ? n : m_end - m_begin;
    m_begin += n;
    m_consumed += n;
}

bool CsvReader::Next(CsvRecordView& record) {
    for (;;) {
        if (m_begin == m_end && !Fill()) {
            return false;
        }
        // m_checked keeps bytes from being searched again when a long record needs several fills.
        if (m_checked < m_end) {
            // Checked here rather than as read, so that Peek shows the first bytes as they are.
            if (const void* nul = std::memchr(m_data + m_checked, 0, m_end - m_checked)) {
                Refuse(m_line + LineEndsBefore(m_data + m_begin, static_cast<const char*>(nul)),
                       NulMessage);
            }
            m_checked = m_end;
        }
        if (Scan(record, m_eof)) {
            // Fill's limit is met only by a record that is still unfinished in the buffer. One
            // from a text in memory, or one that ends within the last chunk, has to be measured
            // here.
            if (record.Text.size() > CsvRecordLimit) {
                Refuse(record.Line, RecordTooLong);
            }
            return true;
        }
        // The result can be ignored: at the end of input Fill sets m_eof, and the next Scan then
        // either completes the record or refuses it.
        Fill();
    }
}

// Returns false when the bytes run out before the record does, and has then changed no position or
// line number, only record.Fields. With atEnd set the end of the bytes also ends the record.
bool CsvReader::Scan(CsvRecordView& record, bool atEnd) {
    const char* const data = m_data;
    const std::size_t end = m_end;
    const char sep = m_separator;
    std::size_t pos = m_begin;
    std::size_t lines = 0; // line ends inside quoted fields
    record.Fields.clear();
    for (;;) {
        const std::size_t start = pos;
        // A quote opens a quoted field only as its first byte; elsewhere it is ordinary text.
        if (pos < end && data[pos] == '"') {
            ++pos;
            for (;;) {
                if (pos >= end) {
                    if (atEnd) {
                        Refuse(m_line, "a quoted field is not closed");
                    }
                    return false;
                }
                const char c = data[pos];
                if (c == '"') {
                    if (pos + 1 >= end && !atEnd) {
                        return false; // "" may go on in the next chunk
                    }
                    // A doubled quote is text and does not close the field, so both bytes are
                    // stepped over.
                    if (pos + 1 < end && data[pos + 1] == '"') {
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                if (c == '\n' || (c == '\r' && (pos + 1 >= end || data[pos + 1] != '\n'))) {
                    ++lines;
                }
                ++pos;
            }
        }
        // Text between a closing quote and the next separator still belongs to the field.
        pos = static_cast<std::size_t>(FindFieldEnd(data + pos, data + end, sep) - data);
        if (pos >= end && !atEnd) {
            return false;
        }
        // The field is kept raw, quotes included; FieldText takes them off.
        record.Fields.emplace_back(data + start, pos - start);
        // A separator always opens another field, so "a;" at the end of the input gives "a" and an
        // empty field.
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

char DetectSeparator(std::string_view text) {
    std::size_t semicolons = 0;
    std::size_t commas = 0;
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote flips the state twice and so leaves it unchanged. In "Via Roma, 1";12
        // the comma lies within quotes, so only the semicolon counts.
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\r' || c == '\n')) {
            break;
        } else if (!quoted && c == ';') {
            ++semicolons;
        } else if (!quoted && c == ',') {
            ++commas;
        }
    }
    if (semicolons == 0 && commas == 0) {
        return 0;
    }
    // A tie goes to the semicolon; with neither on the first line, 0 was returned above.
    return semicolons >= commas ? ';' : ',';
}

// An unquoted field comes back as the same view and scratch is left alone. Otherwise the result
// points into scratch and lasts only until that string is changed.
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
    // The field "a ""b"""c gives a "b"c. If the closing quote is missing, pos is already at the
    // end and nothing is added.
    scratch.append(field.substr(pos)); // text after the closing quote
    return scratch;
}
