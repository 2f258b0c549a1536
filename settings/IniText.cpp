#include "IniText.h"

#include "text/Blanks.h"
#include "text/Cp1252.h"
#include "text/Encoding.h"

#include <algorithm>
#include <cstddef>

namespace {
constexpr std::string_view DefaultLineEnd = "\r\n";

struct Line {
    std::size_t begin;      // first byte
    std::size_t contentEnd; // first byte of the line end, or the end of the text
    std::size_t end;        // first byte after the line end
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::string_view value;
    // Where a new value goes: the bytes from replaceBegin to the end of the content are replaced,
    // after an "=" when the key line had none.
    std::size_t replaceBegin = 0;
    bool hasEquals = false;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::size_t FirstLineStart(std::string_view text) {
    return text.starts_with(Utf8ByteOrderMark) ? Utf8ByteOrderMark.size() : 0;
}

// Walks the lines of a text. The next CR and the next LF are each searched for only once the
// walk has passed the last one found, so a text with long lines or with one kind of line end
// costs one pass, not one per line.
class LineWalker {
public:
    explicit LineWalker(std::string_view text) : m_text(text), m_at(FirstLineStart(text)) {}

    bool Next(Line& line) {
        if (m_at >= m_text.size()) {
            return false;
        }
        if (m_nextCr == Unknown || m_nextCr < m_at) {
            m_nextCr = Find('\r');
        }
        if (m_nextLf == Unknown || m_nextLf < m_at) {
            m_nextLf = Find('\n');
        }
        const std::size_t stop = std::min(m_nextCr, m_nextLf);
        std::size_t end = stop;
        if (stop < m_text.size()) {
            ++end;
            if (m_text[stop] == '\r' && end < m_text.size() && m_text[end] == '\n') {
                ++end;
            }
        }
        line = {m_at, stop, end};
        m_at = end;
        return true;
    }

private:
    static constexpr std::size_t Unknown = std::string_view::npos;

    std::size_t Find(char c) const {
        const std::size_t found = m_text.find(c, m_at);
        return found == std::string_view::npos ? m_text.size() : found;
    }

    std::string_view m_text;
    std::size_t m_at;
    std::size_t m_nextCr = Unknown;
    std::size_t m_nextLf = Unknown;
};

ParsedLine Parse(std::string_view text, const Line& line) {
    ParsedLine parsed;
    const std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
    const std::string_view body = TrimLeft(content);
    if (body.empty() || body.front() == ';') {
        return parsed;
    }
    if (body.front() == '[') {
        const std::size_t close = body.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::Section;
            parsed.name = TrimBlanks(body.substr(1, close - 1));
        }
        return parsed;
    }
    parsed.kind = LineKind::Key;
    const std::size_t bodyAt = line.begin + (content.size() - body.size());
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) {
        parsed.name = TrimRight(body);
        parsed.replaceBegin = bodyAt + parsed.name.size();
        return parsed;
    }
    parsed.name = TrimRight(body.substr(0, equals));
    parsed.value = TrimBlanks(body.substr(equals + 1));
    parsed.replaceBegin = bodyAt + equals + 1;
    parsed.hasEquals = true;
    return parsed;
}

std::string_view CutAtLineBreak(std::string_view text) {
    return text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
}

std::string_view CleanName(std::string_view name) {
    return TrimBlanks(CutAtLineBreak(name));
}

std::string_view StripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string_view LineEndOf(std::string_view text) {
    LineWalker lines(text);
    for (Line line{}; lines.Next(line);) {
        if (line.end > line.contentEnd) {
            return text.substr(line.contentEnd, line.end - line.contentEnd);
        }
    }
    return DefaultLineEnd;
}

// What a walk of the file found: the key, or where its section ends.
struct KeySearch {
    bool keyFound = false;
    ParsedLine key;
    std::size_t keyContentEnd = 0;
    bool sectionFound = false;
    Line lastLineOfSection{}; // the header or the last key line of the first matching section
};

KeySearch Search(std::string_view text, std::string_view section, std::string_view key) {
    KeySearch found;
    bool inSection = false;
    bool inFirstSection = false;
    LineWalker lines(text);
    for (Line line{}; lines.Next(line);) {
        const ParsedLine parsed = Parse(text, line);
        if (parsed.kind == LineKind::Section) {
            inSection = EqualIgnoringCase(parsed.name, section);
            inFirstSection = inSection && !found.sectionFound;
            if (inFirstSection) {
                found.sectionFound = true;
                found.lastLineOfSection = line;
            }
        } else if (parsed.kind == LineKind::Key && inSection) {
            if (EqualIgnoringCase(parsed.name, key)) {
                found.keyFound = true;
                found.key = parsed;
                found.keyContentEnd = line.contentEnd;
                return found;
            }
            if (inFirstSection) {
                found.lastLineOfSection = line;
            }
        }
    }
    return found;
}
} // namespace

std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
    const KeySearch found = Search(text, CleanName(section), CleanName(key));
    if (!found.keyFound) {
        return std::nullopt;
    }
    return StripQuotes(found.key.value);
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
    section = CleanName(section);
    key = CleanName(key);
    value = CutAtLineBreak(value);
    const KeySearch found = Search(text, section, key);
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);

    if (found.keyFound) {
        out.append(text.substr(0, found.key.replaceBegin));
        if (!found.key.hasEquals) {
            out.push_back('=');
        }
        out.append(value);
        out.append(text.substr(found.keyContentEnd));
        return out;
    }

    std::string_view lineEnd = LineEndOf(text);
    if (found.sectionFound) {
        const Line& after = found.lastLineOfSection;
        out.append(text.substr(0, after.end));
        if (after.end == after.contentEnd) {
            out.append(lineEnd); // the section's last line was the file's unterminated last line
        } else if (lineEnd == "\r" && after.end < text.size() && text[after.end] == '\n') {
            lineEnd = DefaultLineEnd; // a lone CR here would swallow the next line's LF
        }
        out.append(key).append("=").append(value).append(lineEnd);
        out.append(text.substr(after.end));
        return out;
    }

    out.append(text);
    if (text.size() > FirstLineStart(text) && text.back() != '\r' && text.back() != '\n') {
        out.append(lineEnd);
    }
    out.append("[").append(section).append("]").append(lineEnd);
    out.append(key).append("=").append(value).append(lineEnd);
    return out;
}
