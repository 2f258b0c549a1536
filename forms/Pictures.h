#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, from the resources built from data/pictures.
QPixmap MakerLogo();     // 80 x 50, splash and About window
QPixmap SmallLogo();     // 32 x 19, main window
QIcon ProgramIcon();     // 16 x 16
QIcon GrowShrinkGlyph(); // 20 x 20
QIcon CopyGlyph();       // normal and disabled images, 16 x 16 each
