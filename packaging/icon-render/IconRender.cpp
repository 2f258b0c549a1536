// ziplo-icon-render: draws the program's desktop icons from the maker logo. The logo's black
// background becomes transparent, the envelope with its speed lines is cut out, centred on a
// square and enlarged pixel by pixel before a smooth reduction to each size, so its edges stay
// crisp without looking stepped.
//
//   ziplo-icon-render LOGO.xpm OUT_DIR SIZE...   writes OUT_DIR/SIZE.png for each size
//   ziplo-icon-render LOGO.xpm OUT.ico SIZE...   writes one Windows icon holding every size
#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QList>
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

// Whole pixels first, to at least the wanted size, then one smooth step down.
QImage Icon(const QImage& square, int size) {
    const int factor = (size + square.width() - 1) / square.width() + 1;
    return square.scaled(square.width() * factor, square.height() * factor)
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A Windows icon file: its directory, then each size as a PNG image, which Windows reads since
// Vista at every size.
bool WriteIco(const QString& path, const QList<QImage>& icons) {
    QList<QByteArray> images;
    for (const QImage& icon : icons) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!icon.save(&buffer, "PNG")) {
            return false;
        }
        images.append(png);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(icons.size());
    quint32 offset = 6 + 16 * quint32(icons.size());
    for (qsizetype i = 0; i < icons.size(); ++i) {
        // A side of 256 is written as 0.
        const auto side = quint8(icons[i].width() & 0xFF);
        out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(images[i].size()) << offset;
        offset += quint32(images[i].size());
    }
    for (const QByteArray& png : images) {
        out.writeRawData(png.constData(), int(png.size()));
    }
    return out.status() == QDataStream::Ok && file.flush();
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
    const QString target = QString::fromLocal8Bit(argv[2]);
    QList<QImage> icons;
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0 || size > 256) {
            std::fprintf(stderr, "ziplo-icon-render: bad size %s\n", argv[i]);
            return 2;
        }
        icons.append(Icon(square, size));
    }
    if (target.endsWith(QStringLiteral(".ico"))) {
        if (!WriteIco(target, icons)) {
            std::fprintf(stderr, "ziplo-icon-render: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    for (const QImage& icon : icons) {
        const QString out =
            target + QLatin1Char('/') + QString::number(icon.width()) + QStringLiteral(".png");
        if (!icon.save(out, "PNG")) {
            std::fprintf(stderr, "ziplo-icon-render: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
