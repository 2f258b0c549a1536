#pragma once

// The two kinds of workbook, each opened by its own reader.

#include "Sheet.h"
#include "ZipArchive.h"

#include <memory>
#include <string_view>

namespace ziplo {

// An Office Open XML workbook; nullptr, with zip left as it was, when the zip holds none.
std::unique_ptr<SheetReader> OpenXlsx(std::unique_ptr<ZipArchive>& zip, std::string_view sheet);
// An OpenDocument spreadsheet.
std::unique_ptr<SheetReader> OpenOds(std::unique_ptr<ZipArchive> zip, std::string_view sheet);

} // namespace ziplo
