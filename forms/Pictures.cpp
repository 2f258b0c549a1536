#include "Pictures.h"

#include <QPainter>

namespace {
// A picture that did not make it into the build still gets its size, so layouts hold.
QPixmap Load(const char* name, int width, int height) {
    QPixmap pixmap(QStringLiteral(":/pictures/") + QString::fromLatin1(name));
    if (pixmap.isNull()) {
        pixmap = QPixmap(width, height);
        pixmap.fill(Qt::darkGray);
    }
    return pixmap;
}
} // namespace

QPixmap MakerLogo() {
    return Load("logo.xpm", 80, 50);
}

QPixmap SmallLogo() {
    return Load("logo-small.xpm", 32, 19);
}

QIcon ProgramIcon() {
    return QIcon(Load("ziplo.xpm", 16, 16));
}

QIcon GrowShrinkGlyph() {
    return QIcon(Load("grow.xpm", 20, 20));
}

QIcon CopyGlyph() {
    const QPixmap both = Load("copy.xpm", 32, 16);
    QIcon icon;
    icon.addPixmap(both.copy(0, 0, 16, 16), QIcon::Normal);
    icon.addPixmap(both.copy(16, 0, 16, 16), QIcon::Disabled);
    return icon;
}
