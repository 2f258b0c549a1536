#include "HeaderColumns.h"

#include "NameKey.h"

#include "text/Cp1252.h"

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

void AddColumnsUsed(const std::vector<std::string>& headers, std::span<const ColumnRole> roles,
                    const std::vector<std::size_t>& columns, std::vector<std::string>& used) {
    for (std::size_t role = 0; role < roles.size(); ++role) {
        if (columns[role] != NoColumn) {
            used.push_back(std::string(roles[role].Name) + ": " +
                           Cp1252ToUtf8(headers[columns[role]]));
        }
    }
}

std::string HeaderList(const std::vector<std::string>& headers) {
    std::string text;
    for (const std::string& h : headers) {
        text += (text.empty() ? "" : ", ") + Cp1252ToUtf8(h);
    }
    return text;
}
