// What every build knows of spreadsheets, whether it reads them or not.
#include "Sheet.h"

namespace ziplo {

Container ContainerOf(std::string_view head) {
    if (head.starts_with(std::string_view("PK\x03\x04", 4)) ||
        head.starts_with(std::string_view("PK\x05\x06", 4))) {
        return Container::Zip;
    }
    if (head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        return Container::Ole;
    }
    return Container::Text;
}

std::string ColumnName(std::uint32_t column) {
    std::string name;
    // Letters count from 1 with no zero digit, hence the n - 1 at each step. Column 27 starts at n
    // = 28: 27 % 26 gives "B", then n = 27 / 26 = 1 gives "A", so "AB".
    for (std::uint32_t n = column + 1; n > 0; n = (n - 1) / 26) {
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return name;
}

std::string CellName(std::uint32_t row, std::uint32_t column) {
    return ColumnName(column) + std::to_string(std::uint64_t{row} + 1);
}

SheetReader::~SheetReader() = default;

std::uint64_t SheetLimits::InflateLimit(std::uint64_t fileSize) {
    // Comparing with the quotient keeps the product from overflowing. A file of 1,000,000 bytes
    // may inflate to 200,000,000; one of 1,000 gets the floor.
    const std::uint64_t byRatio =
        fileSize > InflateCeiling / InflateRatio ? InflateCeiling : fileSize * InflateRatio;
    return byRatio < InflateFloor ? InflateFloor : byRatio;
}

} // namespace ziplo
