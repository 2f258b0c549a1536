#pragma once

// The CAPs of the localities inside the comuni (comuni-localita.txt), by the number of the
// locality's name: five digits each, one blank between two, so that a CAP is found by steps of
// six.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LocalityCaps {
public:
    // Takes the CAPs of five digits of a table's CAP field, separated by blanks, for a name.
    void Add(std::uint32_t name, std::string_view capField);
    // The name's CAPs; empty for a name that is no locality's.
    std::string_view Of(std::uint32_t name) const;
    // Whether CAPs written as Of writes them hold a CAP.
    static bool Hold(std::string_view caps, std::string_view cap);

private:
    struct TextSpan {
        std::uint32_t Offset = 0;
        std::uint32_t Length = 0;
    };
    std::vector<TextSpan> m_byName;
    std::string m_caps;
};
