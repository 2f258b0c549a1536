#include "Colors.h"

#include <array>

namespace {
// The system colours of the classic desktop the windows were designed on; they keep white
// captions readable on button-face panels whatever the desktop theme.
constexpr std::array<TColor, 31> SystemColors = {
    0xC0C0C0, // scroll bar
    0x808000, // background
    0x800000, // active caption
    0x808080, // inactive caption
    0xC0C0C0, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // caption text
    0xC0C0C0, // active border
    0xC0C0C0, // inactive border
    0x808080, // application workspace
    0x800000, // highlight (navy)
    0xFFFFFF, // highlight text
    0xC0C0C0, // button face
    0x808080, // button shadow
    0x808080, // grey text
    0x000000, // button text
    0xC0C0C0, // inactive caption text
    0xFFFFFF, // button highlight
    0x000000, // 3-D dark shadow
    0xDFDFDF, // 3-D light
    0x000000, // info text
    0xE1FFFF, // info background
    0xC0C0C0, 0xFF0000, 0xF0CAA6, 0xC0C0C0, 0xFF0000, 0xC0C0C0,
};
} // namespace

TColor ColorToRGB(TColor color) {
    if (color < 0) {
        const auto index = static_cast<std::size_t>(color & 0xFF);
        return index < SystemColors.size() ? SystemColors[index] : 0;
    }
    return color & 0xFFFFFF;
}

QColor ToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
