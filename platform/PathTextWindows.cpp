/*
 * Writes paths as UTF-8 with native separators; reading back leaves separators unchanged.
 */
#include "PathText.h"

#include <QDir>

std::string ToPathText(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

QString FromPathText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
