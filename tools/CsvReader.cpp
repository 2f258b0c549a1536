/*
 * Splits a whole CSV text in memory into records whose fields are copied out with their quotes
 * resolved. DetectSeparator looks at the first line only, and its answer can serve as the
 * separator for ParseCsv, though 0 means that it found none. ParseCsv makes a single pass, with
 * pos and line moving forward together so that records and errors can name their line.
 */
#include "CsvReader.h"

namespace {
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Steps over one line end (CR LF, LF or CR) at pos.
std::size_t SkipLineEnd(std::string_view text, std::size_t pos) {
    if (pos < text.size() && text[pos] == '\r') {
        ++pos;
    }
    if (pos < text.size() && text[pos] == '\n') {
        ++pos;
    }
    return pos;
}
} // namespace

char DetectSeparator(std::string_view text) {
    std::size_t semicolons = 0;
    std::size_t commas = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            // A doubled quote flips the state twice, so it leaves a quoted field open.
            quoted = !quoted;
        } else if (!quoted && IsLineEnd(c)) {
            break;
        } else if (!quoted && c == ';') {
            ++semicolons;
        } else if (!quoted && c == ',') {
            ++commas;
        }
    }
    if (semicolons == 0 && commas == 0) {
        return 0;
    }
    return semicolons >= commas ? ';' : ',';
}

std::vector<CsvRecord> ParseCsv(std::string_view text, char separator) {
    std::vector<CsvRecord> records;
    std::size_t pos = 0;
    std::size_t line = 1;
    while (pos < text.size()) {
        CsvRecord record;
        record.Line = line;
        bool anyQuote = false;
        std::string field;
        while (true) {
            if (pos < text.size() && text[pos] == '"') {
                anyQuote = true;
                // Kept because line moves on inside the field, while the error should name where
                // the quote was opened.
                const std::size_t openLine = line;
                ++pos;
                while (true) {
                    if (pos >= text.size()) {
                        throw CsvError("line " + std::to_string(openLine) +
                                       ": a quoted field is not closed");
                    }
                    const char c = text[pos];
                    if (c == '"') {
                        if (pos + 1 < text.size() && text[pos + 1] == '"') {
                            field += '"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    // CR LF counts as one line: the CR is passed over here and the LF counts. A
                    // lone CR counts by itself.
                    if (c == '\n' ||
                        (c == '\r' && (pos + 1 >= text.size() || text[pos + 1] != '\n'))) {
                        ++line;
                    }
                    field += c;
                    ++pos;
                }
            }
            // Unquoted text, or whatever follows a closing quote, up to the field's end.
            const std::size_t start = pos;
            while (pos < text.size() && text[pos] != separator && !IsLineEnd(text[pos])) {
                ++pos;
            }
            // Appended to the quoted part, so "ab"c gives abc.
            field.append(text.substr(start, pos - start));
            record.Fields.push_back(std::move(field));
            field.clear();
            // Going round again after a separator, even at the end of the text, is what gives "a;"
            // its second, empty field.
            if (pos < text.size() && text[pos] == separator) {
                ++pos;
                continue;
            }
            break;
        }
        pos = SkipLineEnd(text, pos);
        ++line;
        // A line holding only "" has one empty field too, but anyQuote keeps it as a record.
        const bool blank = !anyQuote && record.Fields.size() == 1 && record.Fields[0].empty();
        if (!blank) {
            records.push_back(std::move(record));
        }
    }
    return records;
}
