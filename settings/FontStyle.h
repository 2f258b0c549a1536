#pragma once

// The list font's styles as the settings file stores them; the main window maps this to its font.
struct FontStyleSet {
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    friend bool operator==(const FontStyleSet&, const FontStyleSet&) = default;
};

// 1 bold, 2 italic, 4 underline, 8 strike-out, summed.
int FontStyleToBits(const FontStyleSet& style);

// Adds the styles whose bits are set; never removes one, and bits above 8 mean nothing.
void ApplyFontStyleBits(int bits, FontStyleSet& style);
