#pragma once

// How lists name a locality inside a comune: beside its comune in a column of its own, or in the
// address after a marker ("Via Aurelia 10 - Loc. Albinia", "Fraz. Camucia", "(Albinia)"); and a
// comune's name with its little words left out or written otherwise ("Gravedona e Uniti" for
// Gravedona ed Uniti, "Costa di Serina" for Costa Serina). Words compare by their keys, a
// saint's title written any way alike. Texts are cp1252.

#include <string>
#include <string_view>

namespace ziplo {

// Whether an address names the place: its words whole and in order right after "Loc.",
// "Località", "Fraz.", "Frazione", a dash or an opening bracket, and then the end of that part
// of the address (a comma, a bracket, a dash, the end) or a house number. "Via Aurelia 10 -
// Loc. Albinia", "Fraz. Albinia 3", "- Albinia", "(Albinia)" name ALBINIA; "Via Albinia" and
// "Loc. Albinia Nuova" do not.
bool NamesPlace(std::string_view address, std::string_view place);

// Whether a locality column's text is the place's name, a marker before it allowed ("Loc.
// Albinia").
bool IsPlaceName(std::string_view text, std::string_view place);

// A name's loose key (LooseNameKey) without its little words: articles, prepositions and
// conjunctions, which lists add or leave out. GRAVEDONA ED UNITI and GRAVEDONA E UNITI,
// COSTA SERINA and COSTA DI SERINA give the same key; empty for a name of little words alone.
std::string BareNameKey(std::string_view name);

} // namespace ziplo
