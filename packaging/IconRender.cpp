// ziplo-icon-render: draws the program's desktop icons from the maker logo. The logo's black
// background becomes transparent, the envelope with its speed lines is cut out, centred on a
// square and enlarged pixel by pixel before a smooth reduction to each size, so its edges stay
// crisp without looking stepped.
//
//   ziplo-icon-render LOGO.xpm OUT_DIR SIZE...   writes OUT_DIR/SIZE.png for each size
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdio>

namespace {
QImage CutOut(const QImage& logo) {
    QImage image = logo.convertToFormat(QImage::Format_ARGB32);
    QRect used;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(0, 0, 0)) {
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
            } else {
                used |= QRect(x, y, 1, 1);
            }
        }
    }
    return image.copy(used);
}

QImage Squared(const QImage& art) {
    const int side = qMax(art.width(), art.height());
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((side - art.width()) / 2, (side - art.height()) / 2, art);
    return square;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: ziplo-icon-render LOGO.xpm OUT_DIR SIZE...\n");
        return 2;
    }
    const QImage logo(QString::fromLocal8Bit(argv[1]));
    if (logo.isNull()) {
        std::fprintf(stderr, "ziplo-icon-render: cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage square = Squared(CutOut(logo));
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "ziplo-icon-render: bad size %s\n", argv[i]);
            return 2;
        }
        // Whole pixels first, to at least the wanted size, then one smooth step down.
        const int factor = (size + square.width() - 1) / square.width() + 1;
        const QImage icon =
            square.scaled(square.width() * factor, square.height() * factor)
                .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString out = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') +
                            QString::number(size) + QStringLiteral(".png");
        if (!icon.save(out, "PNG")) {
            std::fprintf(stderr, "ziplo-icon-render: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
