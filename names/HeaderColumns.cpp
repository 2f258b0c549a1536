#include "HeaderColumns.h"

#include "NameKey.h"

std::vector<std::size_t> FindColumns(const std::vector<std::string>& headers,
                                     std::span<const ColumnRole> roles) {
    std::vector<std::string> keys;
    keys.reserve(headers.size());
    for (const std::string& h : headers) {
        keys.push_back(NameKey(h));
    }
    std::vector<std::size_t> columns(roles.size(), NoColumn);
    std::vector<bool> taken(keys.size(), false);
    for (std::size_t role = 0; role < roles.size(); ++role) {
        for (const std::string_view key : roles[role].Keys) {
            for (std::size_t i = 0; i < keys.size() && columns[role] == NoColumn; ++i) {
                if (!taken[i] && keys[i] == key) {
                    columns[role] = i;
                    taken[i] = true;
                }
            }
        }
    }
    return columns;
}

std::string KeyList(std::span<const std::string_view> keys) {
    std::string text;
    for (const std::string_view key : keys) {
        text.append(text.empty() ? "" : ", ").append(key);
    }
    return text;
}
