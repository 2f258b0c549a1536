// ComposeAddressLines on any three texts: it never fails, never reads outside its inputs
// (each input sits in a block of its own size, so AddressSanitizer sees any overrun), and
// its lines have the documented shapes.
#include "FuzzCheck.h"
#include "tables/AddressText.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
// A copy of the text in a heap block of exactly its size.
struct ExactText {
    explicit ExactText(std::string_view s) : bytes(std::make_unique<char[]>(s.size())) {
        std::copy(s.begin(), s.end(), bytes.get());
        view = {bytes.get(), s.size()};
    }
    std::unique_ptr<char[]> bytes;
    std::string_view view;
};

// The street line where the entry has a designation: positions from 1, p the first "(",
// q the first ")"; designation p+1..q-1, name 1..p-2; no blank after a designation that
// ends in an apostrophe. Entries without one keep L0 as it stands.
std::string ReferenceStreetLine(std::string_view l0) {
    std::size_t p = 0;
    std::size_t q = 0;
    for (std::size_t i = 1; i <= l0.size(); ++i) {
        if (p == 0 && l0[i - 1] == '(') {
            p = i;
        }
        if (q == 0 && l0[i - 1] == ')') {
            q = i;
        }
    }
    if (p == 0 || q == 0 || q <= p + 1) {
        return std::string(l0);
    }
    std::string designation;
    for (std::size_t i = p + 1; i <= q - 1; ++i) {
        designation += l0[i - 1];
    }
    std::string name;
    for (std::size_t i = 1; i + 2 <= p; ++i) {
        name += l0[i - 1];
    }
    return designation + (designation.back() == '\'' ? "" : " ") + name;
}

// The locality as the line writes it: a locality inside a comune, written "NAME (COMUNE)",
// without its comune, that is without the last " (" and what follows when L0 ends in ")" and
// the " (" does not start it; any other L0 as it stands.
std::string ReferenceLocality(std::string_view l0) {
    if (l0.empty() || l0.back() != ')') {
        return std::string(l0);
    }
    std::size_t last = 0; // position from 1 of the last " (", 0 for none
    for (std::size_t i = 1; i + 1 <= l0.size(); ++i) {
        if (l0[i - 1] == ' ' && l0[i] == '(') {
            last = i;
        }
    }
    return last <= 1 ? std::string(l0) : std::string(l0.substr(0, last - 1));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // First byte: the list mode; then L0, L1 and L2 separated by TABs (L2 takes the rest).
    if (size < 1) {
        return 0;
    }
    const ListMode mode = (data[0] & 1) != 0 ? ListMode::Street : ListMode::Locality;
    std::string_view rest = AsText(data + 1, size - 1);
    std::string_view parts[3];
    for (int i = 0; i < 2; ++i) {
        const auto tab = rest.find('\t');
        parts[i] = rest.substr(0, tab);
        rest = tab == std::string_view::npos ? std::string_view{} : rest.substr(tab + 1);
    }
    parts[2] = rest;
    const ExactText l0(parts[0]);
    const ExactText l1(parts[1]);
    const ExactText l2(parts[2]);

    const std::vector<std::string> lines = ComposeAddressLines(mode, l0.view, l1.view, l2.view);
    const std::string capProv = std::string(l1.view) + " " + std::string(l2.view);
    if (mode == ListMode::Locality) {
        Require(lines.size() == 1, "a locality gives one line");
        Require(lines[0] == std::string(l1.view) + " " + ReferenceLocality(l0.view) + " " +
                                std::string(l2.view),
                "the locality line is L1, L0 without its comune, L2");
    } else {
        Require(lines.size() == 2, "a street gives two lines");
        Require(lines[0] == ReferenceStreetLine(l0.view), "the street line has its shape");
        Require(lines[1] == capProv, "the second street line is L1 L2");
    }
    return 0;
}
