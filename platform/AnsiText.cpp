/*
 * Converts cp1252 bytes to Qt's UTF-16 strings and back, one unit per byte.
 */
#include "AnsiText.h"

#include "text/Cp1252.h"

QString FromAnsi(std::string_view bytes) {
    // Left unfilled because the loop below writes each element.
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        d[i] = QChar(Cp1252CodePoint(static_cast<unsigned char>(bytes[i])));
    }
    return out;
}

std::string ToAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        out.push_back(static_cast<char>(Cp1252Byte(u).value_or('?')));
    }
    return out;
}
