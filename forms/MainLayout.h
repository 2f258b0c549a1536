#pragma once

// What the main window's own files share about its layout: the list's columns and the captions
// that follow the list mode.
#include <array>

class THeader;

namespace MainLayout {
constexpr const char* StreetModeCaption = "Via/Piazza:";
constexpr const char* LocalityModeCaption = "Localit\xE0:";
constexpr int ColumnCount = 4;

void SetSections(THeader* header, const std::array<const char*, ColumnCount>& captions,
                 const std::array<int, ColumnCount>& widths);
} // namespace MainLayout
