#include "ComuneNames.h"

namespace {
constexpr ComuneShortForm ShortForms[] = {{"Reggio Emilia", "Reggio nell'Emilia"},
                                          {"Bolzano Bozen", "Bolzano"}};
} // namespace

std::span<const ComuneShortForm> ComuneShortForms() {
    return ShortForms;
}
