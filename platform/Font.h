#pragma once

#include "Colors.h"

#include <QFont>

#include <functional>
#include <string>

// A font as the windows and the settings file see it: face, character height in pixels, the
// four styles and a colour. Assign copies every attribute into this object.
class TFont {
public:
    TFont(std::string name, int heightPx, TColor color);

    const std::string& Name() const { return m_name; }
    // An empty name is ignored; a longer one is cut to 31 characters.
    void SetName(const std::string& name);
    int Height() const { return m_height; }
    void SetHeight(int px);
    // Points through the screen's resolution (11 pixels are 8 points at 96 dpi).
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    bool Bold() const { return m_bold; }
    bool Italic() const { return m_italic; }
    bool Underline() const { return m_underline; }
    bool StrikeOut() const { return m_strikeOut; }
    void SetStyle(bool bold, bool italic, bool underline, bool strikeOut);

    void Assign(const TFont& other);
    QFont ToQFont() const;

    // Called after every change (the owning control repaints).
    std::function<void()> OnChange;

private:
    void Changed();

    std::string m_name;
    int m_height;
    TColor m_color;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
};

// The screen's logical resolution, 96 when none is known.
int ScreenDpi();

// Maps the Windows faces the windows name to the nearest faces installed here.
void InstallFontSubstitutes();
