#pragma once

// Text as the workbooks' XML writes it.

#include <cstddef>
#include <string>
#include <string_view>

namespace ziplo {

// Without the blanks XML allows around a value.
std::string_view TrimmedXml(std::string_view text);

// Office Open XML writes a character that XML cannot hold (a control character) as "_xHHHH_",
// and a text that looks like one with its "_" so written ("_x005F_x0041_" for "_x0041_"): the
// text of s from from on, read back in place.
void DecodeEscapes(std::string& s, std::size_t from);

} // namespace ziplo
