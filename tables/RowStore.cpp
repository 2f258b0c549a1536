#include "RowStore.h"

#include "Error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

namespace {
constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Highs = 0x8080808080808080ULL;

inline std::uint64_t ZeroBytes(std::uint64_t v) {
    return (v - Ones) & ~v & Highs;
}

// First CR, LF or NUL at or after p. The buffer ends in NUL padding, so the search stops there.
const char* FindLineEnd(const char* p) {
    for (;;) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        const std::uint64_t hits =
            ZeroBytes(w) | ZeroBytes(w ^ (Ones * 0x0D)) | ZeroBytes(w ^ (Ones * 0x0A));
        if (hits != 0) {
            // The exact test below settles the rare false positives of the word test.
            for (int i = 0; i < 8; ++i) {
                const char c = p[i];
                if (c == '\r' || c == '\n' || c == '\0') {
                    return p + i;
                }
            }
        }
        p += sizeof w;
    }
}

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
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_buffer.reset();
    m_bufferSize = 0;
}

std::size_t RowStore::MemoryUsed() const {
    return m_bufferSize + (m_buffer ? RowBufferPadding : 0) + m_rows.capacity() * sizeof(RowRef);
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
    m_rows.clear();
    m_buffer = std::move(buffer);
    m_bufferSize = size;

    const char* const base = m_buffer.get();
    const char* p = base;
    constexpr std::uint64_t MaxOffset = std::numeric_limits<std::uint32_t>::max();
    while (*p != '\0') {
        const char* end = FindLineEnd(p);
        const auto offset = static_cast<std::uint64_t>(p - base);
        const auto length = static_cast<std::uint64_t>(end - p);
        if (m_rows.size() >= m_maxRows || offset + length > MaxOffset) {
            throw ZiploError("Unable to insert a line");
        }
        try {
            m_rows.push_back(
                {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)});
        } catch (const std::bad_alloc&) {
            throw ZiploError("Unable to insert a line");
        }
        p = end;
        if (*p == '\r') {
            ++p;
        }
        if (*p == '\n') {
            ++p;
        }
    }
}
