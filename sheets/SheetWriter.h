#pragma once

// A checked list written as an .xlsx workbook of one sheet, a row at a time in rising order and
// never held whole: rows go to a temporary file as they are written (libxlsxwriter's
// constant-memory mode), the workbook is made in another temporary file, and Finish hands its
// bytes on, so that the caller puts them in place the way it puts any file. Text is UTF-8.

#include "Sheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ziplo {

// How a cell looks beyond its number format.
struct CellLook {
    bool Bold = false;
    // A solid fill and the colour of the text on it, 0xRRGGBB; no fill when HasFill is false.
    bool HasFill = false;
    std::uint32_t Fill = 0;
    std::uint32_t Ink = 0;

    bool operator==(const CellLook&) const = default;
};

class SheetWriter {
public:
    // formats: the number formats that cells' Format refers to (SheetReader::Formats()).
    // Throws SheetError when the temporary files cannot be made.
    explicit SheetWriter(std::vector<NumberFormat> formats, std::string_view sheetName);
    // A workbook never finished is thrown away with its temporary files.
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // A cell at row and column (from 0), rows in rising order, with its value and type as
    // read: text stays text, a number a number. Throws SheetError for a text over the 32,767
    // characters a cell may hold.
    void Cell(std::uint32_t row, std::uint32_t column, const SheetCell& cell,
              const CellLook& look = {});
    // A text cell.
    void Text(std::uint32_t row, std::uint32_t column, std::string_view text,
              const CellLook& look = {});

    // The header row: frozen above the others, with an autofilter over columns up to
    // lastColumn.
    void SetHeader(std::uint32_t row, std::uint32_t lastColumn);

    // Sizes the columns to their texts, closes the workbook and hands its bytes to out a chunk
    // at a time. Throws SheetError when the workbook cannot be made, and what out throws.
    void Finish(const std::function<void(std::string_view)>& out);

private:
    struct Book;
    std::unique_ptr<Book> m_book;
};

} // namespace ziplo
