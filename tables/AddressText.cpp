#include "AddressText.h"

namespace {
// A place of the locality list without the comune written after it in brackets; any other name
// (no comune's own name ends in a bracket) as it stands.
std::string_view LocalityOfPlace(std::string_view place) {
    if (place.empty() || place.back() != ')') {
        return place;
    }
    const auto open = place.rfind(" (");
    return open == std::string_view::npos || open == 0 ? place : place.substr(0, open);
}
} // namespace

std::vector<std::string> ComposeAddressLines(ListMode mode, std::string_view l0,
                                             std::string_view l1, std::string_view l2) {
    std::vector<std::string> lines;
    if (mode == ListMode::Locality) {
        const std::string_view place = LocalityOfPlace(l0);
        std::string line;
        line.reserve(l1.size() + place.size() + l2.size() + 2);
        line.append(l1).append(" ").append(place).append(" ").append(l2);
        lines.push_back(std::move(line));
        return lines;
    }

    // Zero-based here: open and close are the indexes of the first "(" and the first ")".
    const auto open = l0.find('(');
    const auto close = l0.find(')');
    std::string street;
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open + 1) {
        // No usable designation: the entry stands as it is.
        street.assign(l0);
    } else {
        const std::string_view designation = l0.substr(open + 1, close - open - 1);
        // The name ends before the blank that precedes "(", whatever that character is.
        const std::string_view name = open >= 1 ? l0.substr(0, open - 1) : std::string_view{};
        street.assign(designation);
        if (designation.back() != '\'') {
            street.append(" ");
        }
        street.append(name);
    }
    lines.push_back(std::move(street));

    std::string last;
    last.append(l1).append(" ").append(l2);
    lines.push_back(std::move(last));
    return lines;
}
