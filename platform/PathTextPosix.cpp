/*
 * Converts paths through QFile's encodeName and decodeName, so both directions use one encoding.
 */
#include "PathText.h"

#include <QFile>

std::string ToPathText(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString FromPathText(std::string_view text) {
    return QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}
