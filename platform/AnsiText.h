#pragma once

#include <QString>

#include <string>
#include <string_view>

// cp1252 bytes <-> Unicode, at the edge between our texts and Qt. Bytes that cp1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value and back,
// so nothing is lost either way. Characters outside cp1252 become "?".
QString FromAnsi(std::string_view bytes);
std::string ToAnsi(const QString& text);
