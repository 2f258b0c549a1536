/*
 * Fills a list header with sections, or relabels those it already has, matching captions by index.
 */
#include "MainColumns.h"

#include "platform/Header.h"

void MainColumns::SetSections(THeader* header, const Captions& captions,
                              const std::array<int, ColumnCount>& widths) {
    header->ClearSections();
    for (int i = 0; i < ColumnCount; ++i) {
        header->AddSection(captions[static_cast<std::size_t>(i)],
                           widths[static_cast<std::size_t>(i)]);
    }
}

void MainColumns::SetCaptions(THeader* header, const Captions& captions) {
    // Stops at the shorter count: with two sections, only captions 0 and 1 are used.
    for (int i = 0; i < ColumnCount && i < header->SectionCount(); ++i) {
        header->SetSectionCaption(i, captions[static_cast<std::size_t>(i)]);
    }
}
