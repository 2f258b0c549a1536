// A build without the spreadsheet libraries: a workbook is told to be saved as CSV.
#include "SheetWriter.h"

namespace ziplo {

namespace {
[[noreturn]] void Absent() {
    throw SheetError("this copy of ZIPLO reads lists in CSV only; save the spreadsheet as CSV "
                     "(UTF-8 or Windows) and check that");
}
} // namespace

// Callers can ask this first instead of meeting the SheetError that Open and the writer's
// constructor throw.
bool SpreadsheetsSupported() {
    return false;
}

std::unique_ptr<SheetReader> SheetReader::Open(std::FILE*, std::string_view) {
    Absent();
}

std::unique_ptr<SheetReader> SheetReader::Open(std::string, std::string_view) {
    Absent();
}

// Left empty, but defined: the unique_ptr in SheetWriter needs a complete type to destroy it in
// the constructor and destructor below.
struct SheetWriter::Book {};

SheetWriter::SheetWriter(std::vector<NumberFormat>, std::string_view) {
    Absent();
}

SheetWriter::~SheetWriter() = default;

void SheetWriter::Cell(std::uint32_t, std::uint32_t, const SheetCell&, const CellLook&) {
    Absent();
}

void SheetWriter::Text(std::uint32_t, std::uint32_t, std::string_view, const CellLook&) {
    Absent();
}

// Does nothing, and can't be reached on a live object, since the only constructor throws.
void SheetWriter::SetHeader(std::uint32_t, std::uint32_t) {
}

void SheetWriter::Finish(const std::function<void(std::string_view)>&) {
    Absent();
}

} // namespace ziplo
