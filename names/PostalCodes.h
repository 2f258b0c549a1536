#pragma once

// A CAP as lists and registers write it. Texts are cp1252.

#include <string>
#include <string_view>

// The five digits of a CAP written with blanks around it, a country's prefix before it
// ("I-00184", "IT 00184"), a decimal part of zeros that a spreadsheet gave it ("11100.0",
// "11100,0"), or without the leading zeros a spreadsheet dropped from it ("184" for 00184, and
// then *padded is set), into cap. False, cap left as it was, for a text that holds no CAP, 00000
// included.
bool ReadCap(std::string_view text, std::string& cap, bool* padded = nullptr);

namespace ziplo {

// Whether a CAP cell holds what lists write where they have no CAP: nothing, a zero or a run of
// them (a spreadsheet's empty number cell: "0", "00000", "0.0"), marks alone ("-----", "/",
// "..."), a run of x ("xxxxx"), or a word for none ("n.d.", "ND", "N/A", "NULL", "non
// disponibile"). A CAP cut short ("4712", "47") is no such text.
bool HoldsNoCap(std::string_view text);

} // namespace ziplo
