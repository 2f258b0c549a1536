#include "AddressText.h"

std::vector<std::string> ComposeAddressLines(ListMode mode, std::string_view l0,
                                             std::string_view l1, std::string_view l2) {
    std::vector<std::string> lines;
    if (mode == ListMode::Locality) {
        std::string line;
        line.reserve(l1.size() + l0.size() + l2.size() + 2);
        line.append(l1).append(" ").append(l0).append(" ").append(l2);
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
