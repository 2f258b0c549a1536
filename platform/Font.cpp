/*
 * Holds a font's attributes as plain values and builds a QFont from them on demand. The height in
 * pixels is the stored size; points are computed from it through ScreenDpi() on each call. Every
 * setter that takes a value ends in Changed(), so the owner hears of it after the fields are
 * updated.
 */
#include "Font.h"

#include "AnsiText.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
// Heights beyond this are drawn at this size: rows are 15 pixels high anyway, and a giant
// glyph cache helps nobody.
constexpr int MaxDrawnHeight = 400;

int MulDivRound(int value, int mul, int div) {
    // Multiplies in double, so the product cannot overflow an int, and rounds to nearest: 8 points
    // at 96 dpi are 8 * 96 / 72 = 10.67, so 11 pixels.
    return static_cast<int>(std::lround(static_cast<double>(value) * mul / div));
}
} // namespace

int ScreenDpi() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int dpi = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
        // TFont::Size() divides by this result, so a zero must not get out.
        if (dpi > 0) {
            return dpi;
        }
    }
    return 96;
}

void InstallFontSubstitutes() {
    // Qt tries the substitutes in the order given when the named face is not installed.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"),
                                                               QStringLiteral("DejaVu Sans Mono")});
}

TFont::TFont(std::string name, int heightPx, TColor color)
    : m_name(std::move(name)), m_height(heightPx), m_color(color) {
}

void TFont::Changed() {
    if (OnChange) {
        OnChange();
    }
}

void TFont::SetName(const std::string& name) {
    // Returns before Changed(), so an ignored name causes no repaint.
    if (name.empty()) {
        return;
    }
    m_name = name.substr(0, 31);
    Changed();
}

void TFont::SetHeight(int px) {
    m_height = px;
    Changed();
}

int TFont::Size() const {
    // Rounding can lose a little on the way back: 12 pixels at 96 dpi are 9 points, but 10 pixels
    // give 7.5, so 8 points, which SetSize turns into 11 pixels.
    return MulDivRound(m_height, 72, ScreenDpi());
}

void TFont::SetSize(int points) {
    // Keep the arithmetic in range for any number a settings file may hold.
    const long long clamped = std::clamp<long long>(points, -100000, 100000);
    SetHeight(MulDivRound(static_cast<int>(clamped), ScreenDpi(), 72));
}

void TFont::SetColor(TColor color) {
    m_color = color;
    Changed();
}

void TFont::SetStyle(bool bold, bool italic, bool underline, bool strikeOut) {
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    m_strikeOut = strikeOut;
    Changed();
}

// Copies the fields directly, not through the setters, so OnChange runs once, with the whole font
// in place. OnChange itself is not copied: each font keeps its own listener.
void TFont::Assign(const TFont& other) {
    if (&other == this) {
        return;
    }
    m_name = other.m_name;
    m_height = other.m_height;
    m_color = other.m_color;
    m_bold = other.m_bold;
    m_italic = other.m_italic;
    m_underline = other.m_underline;
    m_strikeOut = other.m_strikeOut;
    Changed();
}

QFont TFont::ToQFont() const {
    QFont f(FromAnsi(m_name));
    // The sign is dropped, so -11 and 11 draw alike, and 900 draws at 400. Only the drawn size is
    // limited; Height() still returns the stored number.
    const int px = std::min(std::abs(m_height), MaxDrawnHeight);
    // Qt accepts only pixel sizes above zero; a height of 0 leaves the default size.
    if (px > 0) {
        f.setPixelSize(px);
    }
    f.setBold(m_bold);
    f.setItalic(m_italic);
    f.setUnderline(m_underline);
    f.setStrikeOut(m_strikeOut);
    return f;
}
