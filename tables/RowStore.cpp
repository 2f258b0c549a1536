#include "RowStore.h"

#include "files/Paths.h"
#include "program/Error.h"
#include "text/Cp1252.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {
constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Highs = 0x8080808080808080ULL;

#if defined(__SSE2__) || defined(_M_X64)
// First CR, LF or NUL at or after p, sixteen bytes at a time. The buffer ends in sixteen NUL
// bytes of padding, so the search stops there and every load stays inside the buffer.
const char* FindLineEnd(const char* p) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    for (;;) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0) {
            return p + std::countr_zero(mask);
        }
        p += 16;
    }
}
#else
inline std::uint64_t ZeroBytes(std::uint64_t v) {
    return (v - Ones) & ~v & Highs;
}

// First CR, LF or NUL at or after p, a word at a time. The buffer ends in NUL padding, so the
// search stops there.
const char* FindLineEnd(const char* p) {
    for (;;) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        const std::uint64_t hits =
            ZeroBytes(w) | ZeroBytes(w ^ (Ones * 0x0D)) | ZeroBytes(w ^ (Ones * 0x0A));
        if (hits != 0) {
            // A false hit of the word test only ever sits above a true one, so the lowest
            // flagged byte is the first line end.
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(hits)
                                                                       : std::countl_zero(hits);
            return p + bit / 8;
        }
        p += sizeof w;
    }
}
#endif

// The eight bytes at p folded to upper case: plain ASCII a word at a time, anything else through
// the table.
void FoldEight(const char* p, unsigned char* out) {
    constexpr std::uint64_t Sevens = Ones * 0x7F;
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if ((w & Highs) == 0) {
        // High bit of each byte from 'a' up, and of each byte above 'z'.
        const std::uint64_t fromA = (w & Sevens) + Ones * (0x80 - 'a');
        const std::uint64_t aboveZ = (w & Sevens) + Ones * (0x80 - 'z' - 1);
        const std::uint64_t lower = fromA & ~aboveZ & Highs;
        w -= lower >> 2; // 0x80 >> 2 is the 0x20 between the cases
        std::memcpy(out, &w, sizeof w);
        return;
    }
    const auto& upper = Cp1252UpperTable();
    for (int i = 0; i < 8; ++i) {
        out[i] = upper[static_cast<unsigned char>(p[i])];
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

[[noreturn]] void CannotOpen(const std::string& name) {
    throw ZiploError::AboutFile("Cannot open file %s", name);
}
} // namespace

RowStore::WordArray::WordArray(WordArray&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {
}

RowStore::WordArray& RowStore::WordArray::operator=(WordArray&& other) noexcept {
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

RowStore::WordArray::~WordArray() {
    std::free(m_data);
}

bool RowStore::WordArray::Reserve(std::size_t n) {
    if (n <= m_capacity) {
        return true;
    }
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t)) {
        return false;
    }
    void* grown = std::realloc(m_data, n * sizeof(std::uint32_t));
    if (grown == nullptr) {
        return false;
    }
    m_data = static_cast<std::uint32_t*>(grown);
    m_capacity = n;
    return true;
}

void RowStore::WordArray::Trim() {
    if (m_size == m_capacity) {
        return;
    }
    if (m_size == 0) {
        Release();
        return;
    }
    // Shrinking in place cannot fail in practice; if it does, the array keeps its room.
    if (void* trimmed = std::realloc(m_data, m_size * sizeof(std::uint32_t))) {
        m_data = static_cast<std::uint32_t*>(trimmed);
        m_capacity = m_size;
    }
}

void RowStore::WordArray::Release() {
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}

RowStore::RowStore(std::size_t maxRows) : m_maxRows(maxRows) {
}

void RowStore::Clear() {
    m_starts.Release();
    m_keysAt0.Release();
    m_keysAt4.Release();
    m_buffer.reset();
    m_bufferSize = 0;
    m_lastEnd = 0;
}

std::size_t RowStore::MemoryUsed() const {
    return m_bufferSize + (m_buffer ? RowBufferPadding : 0) +
           (m_starts.Capacity() + m_keysAt0.Capacity() + m_keysAt4.Capacity()) *
               sizeof(std::uint32_t);
}

void RowStore::LoadFromFile(const std::string& name) {
    std::error_code ec;
    // Only a regular file is a table: a directory, a pipe or a device is "no file".
    const std::filesystem::path path = PathFromText(name);
    if (!std::filesystem::is_regular_file(path, ec)) {
        CannotOpen(name);
    }
    std::unique_ptr<std::FILE, FileCloser> file(OpenFile(name, "rb"));
    if (!file) {
        CannotOpen(name);
    }
    const auto reported = std::filesystem::file_size(path, ec);
    std::size_t capacity = ec ? 0 : static_cast<std::size_t>(reported);

    std::unique_ptr<char[]> buffer;
    std::size_t size = 0;
    try {
        buffer = std::make_unique_for_overwrite<char[]>(capacity + RowBufferPadding);
        for (;;) {
            size += std::fread(buffer.get() + size, 1, capacity - size, file.get());
            if (size < capacity) {
                break;
            }
            // The file may have grown since it was measured: look for more.
            const int next = std::fgetc(file.get());
            if (next == EOF) {
                break;
            }
            const std::size_t grown = capacity + capacity / 2 + 4096;
            auto bigger = std::make_unique_for_overwrite<char[]>(grown + RowBufferPadding);
            std::memcpy(bigger.get(), buffer.get(), size);
            bigger[size++] = static_cast<char>(next);
            buffer = std::move(bigger);
            capacity = grown;
        }
    } catch (const std::bad_alloc&) {
        throw ZiploError::AboutFile("Out of memory reading %s", name);
    }
    if (std::ferror(file.get())) {
        throw InOutError(EIO, FormatMessage("I/O error %d", static_cast<long long>(EIO)));
    }
    Adopt(std::move(buffer), size);
}

void RowStore::LoadFromBytes(std::string_view bytes) {
    auto buffer = std::make_unique_for_overwrite<char[]>(bytes.size() + RowBufferPadding);
    if (!bytes.empty()) {
        std::memcpy(buffer.get(), bytes.data(), bytes.size());
    }
    Adopt(std::move(buffer), bytes.size());
}

void RowStore::Adopt(std::unique_ptr<char[]> buffer, std::size_t size) {
    std::memset(buffer.get() + size, 0, RowBufferPadding);
    // The previous table's arrays go with it, so a small table never keeps a big one's room.
    m_starts.Release();
    m_keysAt0.Release();
    m_keysAt4.Release();
    m_lastEnd = 0;
    m_buffer = std::move(buffer);
    m_bufferSize = size;
    try {
        CutRows();
    } catch (...) {
        m_starts.Trim();
        m_keysAt0.Trim();
        m_keysAt4.Trim();
        throw;
    }
    m_starts.Trim();
    m_keysAt0.Trim();
    m_keysAt4.Trim();
}

void RowStore::CutRows() {
    const char* const base = m_buffer.get();
    const char* p = base;
    constexpr std::uint64_t MaxOffset = std::numeric_limits<std::uint32_t>::max();
    // Rows are rarely under 32 bytes: room for that many, doubled when it runs out.
    std::size_t room = m_bufferSize / 32 + 16;
    while (*p != '\0') {
        const char* end = FindLineEnd(p);
        const auto offset = static_cast<std::uint64_t>(p - base);
        const auto length = static_cast<std::size_t>(end - p);
        if (m_starts.Size() >= m_maxRows || offset + length > MaxOffset) {
            throw ZiploError("Unable to insert a line");
        }
        if (m_starts.Size() == m_starts.Capacity()) {
            if (m_starts.Capacity() != 0) {
                room = m_starts.Capacity() * 2;
            }
            // A failed Reserve leaves its array as it was, so the three stay in step.
            if (!m_starts.Reserve(room) || !m_keysAt0.Reserve(room) || !m_keysAt4.Reserve(room)) {
                throw ZiploError("Unable to insert a line");
            }
        }
        // The padding makes the eight bytes at p readable.
        unsigned char folded[8];
        FoldEight(p, folded);
        std::uint32_t at0;
        std::uint32_t at4;
        std::memcpy(&at0, folded, sizeof at0);
        std::memcpy(&at4, folded + 4, sizeof at4);
        m_starts.Append(static_cast<std::uint32_t>(offset));
        m_keysAt0.Append(at0 & KeyMask(length));
        m_keysAt4.Append(length > 4 ? at4 & KeyMask(length - 4) : 0);
        m_lastEnd = static_cast<std::uint32_t>(offset + length);
        p = end;
        if (*p == '\r') {
            ++p;
        }
        if (*p == '\n') {
            ++p;
        }
    }
}
