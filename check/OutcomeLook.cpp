/*
 * Sorts the outcomes of a check into three standings, from which the fill colour and the ink on it
 * follow.
 */
#include "OutcomeLook.h"

namespace ziplo {

Standing StandingOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Ok:
    case Outcome::Completed:
        return Standing::Good;
    case Outcome::Different:
    case Outcome::UnknownComune:
        return Standing::Wrong;
    case Outcome::ComuneCap:
    case Outcome::StreetNeeded:
    case Outcome::StreetNotFound:
    case Outcome::Ambiguous:
        break;
    }
    // The four cases that break end here; without a default label, a compiler can warn of an
    // Outcome added but not listed.
    return Standing::ToCheck;
}

std::uint32_t StandingColor(Standing standing) {
    switch (standing) {
    case Standing::Good:
        return 0x0072B2;
    case Standing::ToCheck:
        return 0xE69F00;
    case Standing::Wrong:
        break;
    }
    return 0xD55E00;
}

std::uint32_t StandingInk(Standing standing) {
    return standing == Standing::Good ? 0xFFFFFF : 0x000000;
}

} // namespace ziplo
