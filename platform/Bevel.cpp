/*
 * Draws a one-pixel frame as four lines, top and left in one pen, then bottom and right in the
 * other, which takes the two corners they share.
 */
#include "Bevel.h"

#include "Colors.h"

#include <QPainter>

void DrawBevel(QPainter& p, const QRect& r, BevelKind kind) {
    const QColor light = ToQColor(clBtnHighlight);
    const QColor shadow = ToQColor(clBtnShadow);
    const bool raised = kind == BevelKind::Raised;
    p.setPen(raised ? light : shadow);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(raised ? shadow : light);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}
