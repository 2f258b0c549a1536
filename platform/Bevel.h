#pragma once

#include <QRect>

class QPainter;

// A one-pixel bevel along a rectangle's edges in the button colours: raised stands out (lit along
// its top and left edges, in shadow along its bottom and right), lowered is sunk the other way.
enum class BevelKind { Raised, Lowered };
void DrawBevel(QPainter& p, const QRect& r, BevelKind kind);
