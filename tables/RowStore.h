#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The loaded table: the file's bytes in one buffer and each row as (offset, length) into it.
// It is the only copy of a table; views and the search read rows from here.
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
    std::size_t Count() const { return m_rows.size(); }
    bool Empty() const { return m_rows.empty(); }
    std::string_view Row(std::size_t index) const {
        const RowRef r = m_rows[index];
        return {m_buffer.get() + r.Offset, r.Length};
    }

    // Bytes held for the rows: buffer plus row table (for measurements).
    std::size_t MemoryUsed() const;

private:
    struct RowRef {
        std::uint32_t Offset;
        std::uint32_t Length;
    };

    void Adopt(std::unique_ptr<char[]> buffer, std::size_t size);

    std::size_t m_maxRows;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_bufferSize = 0;
    std::vector<RowRef> m_rows;
};

// Padding after the bytes of a table buffer: a NUL that ends the table, and room for the
// line-end search to read whole words.
inline constexpr std::size_t RowBufferPadding = 8;
