#pragma once

// The main window's list columns and the captions that follow the list mode: what the window's
// layout (MainLayout.cpp) and its behaviour (Main.cpp) share.
#include "tables/RowFields.h"

#include <array>

class THeader;

namespace MainColumns {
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
} // namespace MainColumns
