#pragma once

// Names people give comuni that are not their own: common short forms ("Reggio Emilia" for
// Reggio nell'Emilia). The catalogue's cities carry their own other names.

#include <span>
#include <string_view>

struct ComuneShortForm {
    std::string_view Name;
    std::string_view Comune; // as the list of comuni names it
};

std::span<const ComuneShortForm> ComuneShortForms();
