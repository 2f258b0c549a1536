/*
 * Packs four style flags into one integer and back, so bold with underline is 1 + 4 = 5.
 */
#include "FontStyle.h"

int FontStyleToBits(const FontStyleSet& style) {
    int bits = 0;
    if (style.Bold) {
        bits += 1;
    }
    if (style.Italic) {
        bits += 2;
    }
    if (style.Underline) {
        bits += 4;
    }
    if (style.StrikeOut) {
        bits += 8;
    }
    return bits;
}

// Styles already set survive, so pass a cleared set to get exactly the stored ones.
void ApplyFontStyleBits(int bits, FontStyleSet& style) {
    if (bits & 1) {
        style.Bold = true;
    }
    if (bits & 2) {
        style.Italic = true;
    }
    if (bits & 4) {
        style.Underline = true;
    }
    if (bits & 8) {
        style.StrikeOut = true;
    }
}
