#pragma once

// One part of a whole as a horizontal bar, drawn with QPainter: its caption at the left, a bar as
// long as its share of the track, its figures at the right. The caller gives the bar a colour and
// a pattern (so that it reads without colour too) and names it for a screen reader, which reads
// it as a label.

#include <QColor>
#include <QString>
#include <QWidget>

class TShareBar : public QWidget {
    Q_OBJECT
public:
    explicit TShareBar(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    void SetFigures(const QString& figures);
    // The share, 0 to 1; values outside are taken as the nearest end. Any share above 0 shows
    // at least a sliver.
    void SetShare(double share);
    void SetLook(const QColor& color, Qt::BrushStyle pattern);
    // The widths of the caption and figures columns, so that the bars of a chart line up.
    void SetColumns(int captionWidth, int figuresWidth);

    const QString& Caption() const { return m_caption; }
    const QString& Figures() const { return m_figures; }
    double Share() const { return m_share; }
    QColor Color() const { return m_color; }
    Qt::BrushStyle Pattern() const { return m_pattern; }
    // Where the bar's track lies, and the filled part of it.
    QRect TrackRect() const;
    QRect BarRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QString m_figures;
    double m_share = 0;
    QColor m_color = Qt::gray;
    Qt::BrushStyle m_pattern = Qt::SolidPattern;
    int m_captionWidth = 120;
    int m_figuresWidth = 110;
};
