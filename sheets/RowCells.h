#pragma once

// A row's cells as a sheet's XML gives them, one piece of text at a time: the texts in one
// buffer kept between rows, bounded by SheetLimits::RowText, and handed out as views.

#include "Sheet.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ziplo {

class RowCells {
public:
    void Begin(std::uint32_t row) {
        m_row = row;
        m_text.clear();
        m_cells.clear();
        m_cellStart = 0;
    }
    std::uint32_t Row() const { return m_row; }

    // The text of the cell being read grows by text.
    void Append(std::string_view text) {
        if (m_text.size() + text.size() > SheetLimits::RowText) {
            TooLong();
        }
        m_text.append(text);
    }
    void Append(char c, std::size_t count = 1) {
        if (m_text.size() + count > SheetLimits::RowText) {
            TooLong();
        }
        m_text.append(count, c);
    }
    // Where the cell being read starts, so that its text can be read or replaced.
    void BeginCell() { m_cellStart = m_text.size(); }
    std::string_view CellText() const { return std::string_view(m_text).substr(m_cellStart); }
    std::string& Buffer() { return m_text; }
    std::size_t CellStart() const { return m_cellStart; }
    // The cell read ends at column, or is dropped when its text is empty.
    void EndCell(std::uint32_t column, CellType type, std::uint16_t format) {
        if (m_text.size() == m_cellStart) {
            return;
        }
        m_cells.push_back({column, type, format, m_cellStart, m_text.size() - m_cellStart});
        m_cellStart = m_text.size();
    }
    void DropCell() { m_text.resize(m_cellStart); }
    bool Empty() const { return m_cells.empty(); }
    std::uint32_t LastColumn() const { return m_cells.empty() ? 0 : m_cells.back().Column; }

    void Emit(SheetRow& row, std::uint32_t number) const {
        row.Number = number;
        row.Cells.clear();
        for (const Cell& c : m_cells) {
            row.Cells.push_back(
                {c.Column, c.Type, c.Format, std::string_view(m_text).substr(c.Start, c.Length)});
        }
    }

private:
    [[noreturn]] void TooLong() const {
        throw SheetError("row " + std::to_string(m_row + 1) + ": its cells hold more than " +
                         std::to_string(SheetLimits::RowText >> 20) +
                         " MB of text: this is not a list");
    }

    struct Cell {
        std::uint32_t Column;
        CellType Type;
        std::uint16_t Format;
        std::size_t Start;
        std::size_t Length;
    };
    std::uint32_t m_row = 0;
    std::string m_text;
    std::vector<Cell> m_cells;
    std::size_t m_cellStart = 0;
};

// A whole number of digits, at most limit; nothing for anything else.
inline bool ReadCount(std::string_view text, std::uint64_t limit, std::uint64_t& value) {
    if (text.empty() || text.size() > 19) {
        return false;
    }
    std::uint64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > limit) {
        return false;
    }
    value = v;
    return true;
}

// Which of the sheets named the user asked for: by its name (letter case aside when no name
// matches exactly), or its number counted from 1; the first when asked is empty. Throws
// SheetError naming the sheets there are.
std::size_t ChooseSheet(const std::vector<std::string>& names, std::string_view asked);
// The error for a sheet asked that is not among names.
[[noreturn]] void NoSuchSheet(const std::vector<std::string>& names, std::string_view asked);

} // namespace ziplo
