#include "ComuneNames.h"

namespace {
constexpr ComuneShortForm ShortForms[] = {{"Reggio Emilia", "Reggio nell'Emilia"}};
} // namespace

std::span<const ComuneShortForm> ComuneShortForms() {
    return ShortForms;
}
