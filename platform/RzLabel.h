#pragma once

#include "Colors.h"

#include <QWidget>

#include <string>

enum class TTextStyle { tsNone, tsRaised, tsRecessed };

// A label that draws its caption flat, raised or recessed: two offset passes in the button
// shadow and highlight colours under the caption in its own colour.
class TRzLabel : public QWidget {
    Q_OBJECT
public:
    explicit TRzLabel(QWidget* parent = nullptr);

    void SetCaption(const std::string& caption);
    const std::string& Caption() const { return m_caption; }
    TTextStyle TextStyle() const { return m_style; }
    // Schedules a repaint only when the style changes.
    void SetTextStyle(TTextStyle style);
    void SetFontColor(TColor color);
    void SetColor(TColor color);
    int Tag = 0;
    // Times the label scheduled a repaint of itself for a style change.
    int StyleRepaints() const { return m_styleRepaints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_caption;
    TTextStyle m_style = TTextStyle::tsRecessed;
    TColor m_fontColor = clBlack;
    TColor m_color = clBtnFace;
    int m_styleRepaints = 0;
};
