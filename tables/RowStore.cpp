#include "RowStore.h"

#include "CaseFold.h"
#include "Error.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {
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
constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Highs = 0x8080808080808080ULL;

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

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

[[noreturn]] void CannotOpen(const std::string& name) {
    throw ZiploError(FormatMessage("Cannot open file %s", name));
}
} // namespace

RowStore::RowStore(std::size_t maxRows) : m_maxRows(maxRows) {
}

void RowStore::Clear() {
    m_starts = {};
    m_keys = {};
    m_buffer.reset();
    m_bufferSize = 0;
    m_lastEnd = 0;
}

std::size_t RowStore::MemoryUsed() const {
    return m_bufferSize + (m_buffer ? RowBufferPadding : 0) +
           (m_starts.capacity() + m_keys.capacity()) * sizeof(std::uint32_t);
}

void RowStore::LoadFromFile(const std::string& name) {
    std::error_code ec;
    // Only a regular file is a table: a directory, a pipe or a device is "no file".
    if (!std::filesystem::is_regular_file(std::filesystem::path(name), ec)) {
        CannotOpen(name);
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
    if (!file) {
        CannotOpen(name);
    }
    const auto reported = std::filesystem::file_size(std::filesystem::path(name), ec);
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
        throw ZiploError(FormatMessage("Out of memory reading %s", name));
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
    m_starts = {};
    m_keys = {};
    m_lastEnd = 0;
    m_buffer = std::move(buffer);
    m_bufferSize = size;

    const auto& upper = Cp1252UpperTable();
    const char* const base = m_buffer.get();
    const char* p = base;
    constexpr std::uint64_t MaxOffset = std::numeric_limits<std::uint32_t>::max();
    // Rows are rarely under 32 bytes: room for that many, doubled when it runs out.
    std::size_t capacity = size / 32 + 16;
    while (*p != '\0') {
        const char* end = FindLineEnd(p);
        const auto offset = static_cast<std::uint64_t>(p - base);
        const auto length = static_cast<std::uint64_t>(end - p);
        if (m_starts.size() >= m_maxRows || offset + length > MaxOffset) {
            throw ZiploError("Unable to insert a line");
        }
        if (m_starts.size() == m_starts.capacity()) {
            if (m_starts.capacity() != 0) {
                capacity = m_starts.capacity() * 2;
            }
            try {
                m_starts.reserve(capacity);
                m_keys.reserve(capacity);
            } catch (const std::bad_alloc&) {
                throw ZiploError("Unable to insert a line");
            } catch (const std::length_error&) {
                throw ZiploError("Unable to insert a line");
            }
        }
        // Both arrays have room (a failed reserve above left them as they were), so the two
        // pushes cannot fail apart. The padding makes the four bytes at p readable.
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        const unsigned char folded[4] = {upper[u[0]], upper[u[1]], upper[u[2]], upper[u[3]]};
        std::uint32_t key;
        std::memcpy(&key, folded, sizeof key);
        m_starts.push_back(static_cast<std::uint32_t>(offset));
        m_keys.push_back(key & KeyMask(static_cast<std::size_t>(length)));
        m_lastEnd = static_cast<std::uint32_t>(offset + length);
        p = end;
        if (*p == '\r') {
            ++p;
        }
        if (*p == '\n') {
            ++p;
        }
    }
    // A guess far above the count (long rows) gives the room back.
    if (m_starts.capacity() > 2 * m_starts.size()) {
        m_starts.shrink_to_fit();
        m_keys.shrink_to_fit();
    }
}
