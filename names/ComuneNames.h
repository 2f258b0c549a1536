#pragma once

// Names people give comuni that are not their own: common short forms ("Reggio Emilia" for
// Reggio nell'Emilia), and the ways lists write a name in two languages. The catalogue's cities
// carry their own other names.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

struct ComuneShortForm {
    std::string_view Name;
    std::string_view Comune; // as the list of comuni names it
};

std::span<const ComuneShortForm> ComuneShortForms();

// The two halves of a name written in two languages with a mark between them: "LANA * LANA",
// "Merano/Meran", "Bolzano - Bozen" (a hyphen between blanks; "Monguelfo-Tesido" is one name).
// Trimmed; none for a name without such a mark or with nothing on one side of it.
std::optional<std::pair<std::string_view, std::string_view>> NameHalves(std::string_view name);

// German letters as they are written where a keyboard or a register lacks them, folded in a name
// key (which reads Ö as O already): OE, UE and AE as O, U and A, and ß as SS. MOELTEN and MÖLTEN
// both give MOLTEN, VILLNOESS and VILLNÖß both VILLNOSS.
void FoldWrittenOutLetters(std::string& key);
