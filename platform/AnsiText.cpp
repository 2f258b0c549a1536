#include "AnsiText.h"

#include <array>
#include <unordered_map>

namespace {
// 0x80..0x9F; undefined positions keep their own value.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const std::unordered_map<char16_t, unsigned char>& ReverseHigh() {
    static const auto map = [] {
        std::unordered_map<char16_t, unsigned char> m;
        for (std::size_t i = 0; i < High.size(); ++i) {
            m.emplace(High[i], static_cast<unsigned char>(0x80 + i));
        }
        return m;
    }();
    return map;
}
} // namespace

QString FromAnsi(std::string_view bytes) {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(High[b - 0x80]) : QChar(static_cast<char16_t>(b));
    }
    return out;
}

std::string ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        const auto& rev = ReverseHigh();
        const auto it = rev.find(u);
        if (it != rev.end()) {
            out.push_back(static_cast<char>(it->second));
        } else if (u >= 0x80 && u < 0xA0) {
            out.push_back(static_cast<char>(u)); // unused C1 positions
        } else {
            out.push_back('?');
        }
    }
    return out;
}
