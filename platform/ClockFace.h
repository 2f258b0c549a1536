#pragma once

#include "Colors.h"

#include <QWidget>

#include <string>

// A one-character label in the manner of a symbol font whose codes 183 to 194 show clock
// faces (183 one o'clock ... 194 twelve o'clock). The faces are drawn, so no special font is
// needed; any other text is drawn as it is.
class TClockFace : public QWidget {
    Q_OBJECT
public:
    explicit TClockFace(QWidget* parent = nullptr);
    void SetText(const std::string& text);
    const std::string& Text() const { return m_text; }
    void SetColor(TColor fontColor, TColor background);
    // The hour shown, 1 to 12, or 0 when the text is no clock face.
    int Hour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_text;
    TColor m_fontColor = clWhite;
    TColor m_background = clBlack;
};

inline constexpr unsigned char FirstClockCode = 183;
