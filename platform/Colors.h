#pragma once

#include <QColor>

#include <cstdint>

// Colours as the settings file stores them: RGB with red in the low byte, or, with the top bit
// set, a named system colour (its index in the low byte).
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor SystemColorBit = static_cast<TColor>(0x80000000u);
inline constexpr TColor clWindow = SystemColorBit | 5;
inline constexpr TColor clWindowText = SystemColorBit | 8;
inline constexpr TColor clHighlight = SystemColorBit | 13;
inline constexpr TColor clHighlightText = SystemColorBit | 14;
inline constexpr TColor clBtnFace = SystemColorBit | 15;
inline constexpr TColor clBtnShadow = SystemColorBit | 16;
inline constexpr TColor clGrayText = SystemColorBit | 17;
inline constexpr TColor clBtnHighlight = SystemColorBit | 20;

// The RGB value of a colour; a system colour gives its current RGB value.
TColor ColorToRGB(TColor color);
QColor ToQColor(TColor color);
