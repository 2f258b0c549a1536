/*
 * Keeps the CAPs of all names in one string, with a span into it for each name number, so that a
 * lookup copies nothing. Add drops whatever is not five digits, and Hold's fixed steps rest on
 * that. A view from Of lasts only until the next Add, which may move the string.
 */
#include "LocalityCaps.h"

#include "text/Blanks.h"

namespace {
constexpr std::size_t CapLength = 5;

bool IsCap(std::string_view cap) {
    return cap.size() == CapLength && AllDigits(cap);
}
} // namespace

void LocalityCaps::Add(std::uint32_t name, std::string_view capField) {
    const auto offset = static_cast<std::uint32_t>(m_caps.size());
    for (std::string_view caps = capField; !caps.empty();) {
        const std::size_t blank = caps.find(' ');
        const std::string_view cap = caps.substr(0, blank);
        caps = blank == std::string_view::npos ? std::string_view() : caps.substr(blank + 1);
        if (IsCap(cap)) {
            // The blank goes only between CAPs of this name: "00118 x 00119" is kept as "00118
            // 00119", which Hold reads at 0 and 6.
            m_caps.append(m_caps.size() > offset ? " " : "").append(cap);
        }
    }
    if (m_byName.size() <= name) {
        m_byName.resize(name + std::size_t{1});
    }
    m_byName[name] = {offset, static_cast<std::uint32_t>(m_caps.size()) - offset};
}

std::string_view LocalityCaps::Of(std::uint32_t name) const {
    if (name >= m_byName.size()) {
        return {};
    }
    return std::string_view(m_caps).substr(m_byName[name].Offset, m_byName[name].Length);
}

bool LocalityCaps::Hold(std::string_view caps, std::string_view cap) {
    for (std::size_t at = 0; at < caps.size(); at += CapLength + 1) {
        if (caps.substr(at, CapLength) == cap) {
            return true;
        }
    }
    return false;
}
