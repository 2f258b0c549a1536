#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The loaded table: the file's bytes in one buffer, where each row starts, and two four-byte
// search keys per row. It is the only copy of a table; views and the search read rows from here.
class RowStore {
public:
    // The most rows a store takes unless told otherwise: as many as a list can address with
    // an int. The offsets are 32-bit, so a file must also fit in 4 GiB.
    static constexpr std::size_t DefaultMaxRows = std::numeric_limits<int>::max();

    explicit RowStore(std::size_t maxRows = DefaultMaxRows);

    // Replaces every row by the lines of the named file. A file that cannot be opened (or is
    // not a regular file) throws "Cannot open file %s" with the name as given and leaves the
    // store untouched. A row the store cannot take throws "Unable to insert a line" and keeps
    // the rows before it.
    void LoadFromFile(const std::string& name);

    // The same cutting on bytes held in memory.
    void LoadFromBytes(std::string_view bytes);

    void Clear();
    std::size_t MaxRows() const { return m_maxRows; }
    std::size_t Count() const { return m_starts.Size(); }
    bool Empty() const { return m_starts.Size() == 0; }

    // A row runs from its start up to the next row's start less the line end between them;
    // rows never hold CR or LF, so stripping at most one LF and then one CR finds its end.
    std::string_view Row(std::size_t index) const {
        const std::uint32_t start = m_starts[index];
        std::uint32_t end = index + 1 < m_starts.Size() ? m_starts[index + 1] : m_lastEnd;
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

    // Per row, its bytes 0 to 3 and 4 to 7 folded to upper case (text/Cp1252.h), in memory order,
    // with bytes past the row's end zero. Only a row whose keys match can begin with a text.
    std::span<const std::uint32_t> KeysAt0() const { return m_keysAt0.View(); }
    std::span<const std::uint32_t> KeysAt4() const { return m_keysAt4.View(); }

    // The key bits that hold the first n bytes of a key (all of them from n = 4 up).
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
    // 32-bit values in one block of the C heap. Growing and trimming go through realloc,
    // which moves the pages of a big block instead of copying them, so loading never holds two
    // copies of an array and a loaded table keeps no spare room.
    class WordArray {
    public:
        WordArray() = default;
        WordArray(WordArray&& other) noexcept;
        WordArray& operator=(WordArray&& other) noexcept;
        ~WordArray();

        std::size_t Size() const { return m_size; }
        std::size_t Capacity() const { return m_capacity; }
        std::uint32_t operator[](std::size_t i) const { return m_data[i]; }
        std::span<const std::uint32_t> View() const { return {m_data, m_size}; }
        // False, with the array as it was, when there is no memory for n values.
        bool Reserve(std::size_t n);
        // Only within the room reserved.
        void Append(std::uint32_t value) { m_data[m_size++] = value; }
        void Trim();
        void Release();

    private:
        std::uint32_t* m_data = nullptr;
        std::size_t m_size = 0;
        std::size_t m_capacity = 0;
    };

    void Adopt(std::unique_ptr<char[]> buffer, std::size_t size);
    void CutRows();

    std::size_t m_maxRows;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_bufferSize = 0;
    WordArray m_starts;
    WordArray m_keysAt0;
    WordArray m_keysAt4;
    std::uint32_t m_lastEnd = 0; // end of the last row, which has no next start
};

// Padding after the bytes of a table buffer: NULs that end the table, and room for the
// line-end search and the keys to read whole blocks.
inline constexpr std::size_t RowBufferPadding = 16;
