#pragma once

// How an outcome stands, and the colour it is shown in wherever it is shown: the window's result
// and the "Esito" cells of a checked workbook. Okabe and Ito's colours, which colour-blind eyes
// still tell apart (blue against orange and vermilion); every place that shows one also names
// it, so it reads without colour.

#include "AddressCheck.h"

#include <cstdint>

namespace ziplo {

enum class Standing { Good, ToCheck, Wrong };
Standing StandingOf(Outcome outcome);

// 0xRRGGBB: blue, orange, vermilion.
std::uint32_t StandingColor(Standing standing);
// The colour of text on it that reads best: white on the blue, black on the others.
std::uint32_t StandingInk(Standing standing);

} // namespace ziplo
