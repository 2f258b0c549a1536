#pragma once

// What the main window's own files share about its layout: the list's columns and the captions
// that follow the list mode.
#include "tables/RowFields.h"

#include <array>

class THeader;

namespace MainLayout {
constexpr const char* StreetModeCaption = "Via/Piazza:";
constexpr const char* LocalityModeCaption = "Localit\xE0:";
constexpr int ColumnCount = RowColumnCount;

using Captions = std::array<const char*, ColumnCount>;
// Over the locality table, whose fourth field is the telephone prefix, and over a street table.
constexpr Captions LocalityColumns{"Localit\xE0", "CAP", "Prov.", "Prefisso tel."};
constexpr Captions StreetColumns{"Via/Piazza", "CAP", "Prov.", "Note"};

void SetSections(THeader* header, const Captions& captions,
                 const std::array<int, ColumnCount>& widths);
// New captions over the header's sections, which keep their widths.
void SetCaptions(THeader* header, const Captions& captions);
} // namespace MainLayout
