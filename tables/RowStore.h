#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The loaded table: the file's bytes in one buffer, where each row starts, and a four-byte
// search key per row. It is the only copy of a table; views and the search read rows from here.
class RowStore {
public:
    // The most rows a store takes unless told otherwise; the offsets are 32-bit, so a file
    // must also fit in 4 GiB.
    static constexpr std::size_t DefaultMaxRows = std::size_t{1} << 31;

    explicit RowStore(std::size_t maxRows = DefaultMaxRows);

    // Replaces every row by the lines of the named file. A file that cannot be opened (or is
    // not a regular file) throws "Cannot open file %s" with the name as given and leaves the
    // store untouched. A row the store cannot take throws "Unable to insert a line" and keeps
    // the rows before it.
    void LoadFromFile(const std::string& name);

    // The same cutting on bytes held in memory.
    void LoadFromBytes(std::string_view bytes);

    void Clear();
    std::size_t Count() const { return m_starts.size(); }
    bool Empty() const { return m_starts.empty(); }

    // A row runs from its start up to the next row's start less the line end between them;
    // rows never hold CR or LF, so stripping at most one LF and then one CR finds its end.
    std::string_view Row(std::size_t index) const {
        const std::uint32_t start = m_starts[index];
        std::uint32_t end = index + 1 < m_starts.size() ? m_starts[index + 1] : m_lastEnd;
        const char* const bytes = m_buffer.get();
        if (end > start && bytes[end - 1] == '\n') {
            --end;
        }
        if (end > start && bytes[end - 1] == '\r') {
            --end;
        }
        return {bytes + start, end - start};
    }

    // Where a row's bytes begin; in the buffer the row is always followed by CR, LF or NUL.
    const char* RowBegin(std::size_t index) const { return m_buffer.get() + m_starts[index]; }

    // Per row, its first four bytes folded to upper case (CaseFold.h) in memory order, bytes
    // past the row's end zero. Only a row whose key matches can begin with a given text.
    std::span<const std::uint32_t> Keys() const { return m_keys; }

    // The key bits that hold the first n bytes (n up to 4).
    static constexpr std::uint32_t KeyMask(std::size_t n) {
        if (n >= 4) {
            return ~std::uint32_t{0};
        }
        if constexpr (std::endian::native == std::endian::little) {
            return (std::uint32_t{1} << (8 * n)) - 1;
        } else {
            return n == 0 ? 0 : ~std::uint32_t{0} << (8 * (4 - n));
        }
    }

    // Bytes held for the rows: buffer plus row starts and keys (for measurements).
    std::size_t MemoryUsed() const;

private:
    void Adopt(std::unique_ptr<char[]> buffer, std::size_t size);

    std::size_t m_maxRows;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_bufferSize = 0;
    std::vector<std::uint32_t> m_starts;
    std::vector<std::uint32_t> m_keys;
    std::uint32_t m_lastEnd = 0; // end of the last row, which has no next start
};

// Padding after the bytes of a table buffer: NULs that end the table, and room for the
// line-end search and the keys to read whole blocks.
inline constexpr std::size_t RowBufferPadding = 16;
