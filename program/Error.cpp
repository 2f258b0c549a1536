/*
 * Builds message text from a pattern and one value, and notes where a file name lands in the
 * result.
 */
#include "Error.h"

#include <string_view>

namespace {
// Only the first match is replaced and the inserted value is not scanned again, so a "%s" inside a
// file name stays as it is. A pattern without the conversion comes back unchanged and the value is
// dropped.
std::string Substitute(std::string_view pattern, std::string_view conversion,
                       std::string_view value) {
    std::string out;
    const auto at = pattern.find(conversion);
    if (at == std::string_view::npos) {
        return std::string(pattern);
    }
    out.reserve(pattern.size() + value.size());
    out.append(pattern.substr(0, at));
    out.append(value);
    out.append(pattern.substr(at + conversion.size()));
    return out;
}
} // namespace

std::string FormatMessage(const char* pattern, const std::string& arg) {
    return Substitute(pattern, "%s", arg);
}

std::string FormatMessage(const char* pattern, long long arg) {
    return Substitute(pattern, "%d", std::to_string(arg));
}

ZiploError ZiploError::AboutFile(const char* pattern, const std::string& name) {
    const std::string_view text(pattern);
    const auto at = text.find("%s");
    if (at == std::string_view::npos) {
        return ZiploError(std::string(text));
    }
    // Text before "%s" is copied unchanged, so its offset is also the name's: 19 for "Unable to
    // write to %s".
    return ZiploError(FormatMessage(pattern, name), at, name.size());
}
