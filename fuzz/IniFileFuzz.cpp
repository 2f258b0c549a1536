// INI access on a file of random bytes: reads never fail and agree with each other, a written
// key reads back its value, and every other setting and line of the file survives the write.
#include "FuzzFiles.h"
#include "NumberSyntax.h"
#include "settings/IniFile.h"
#include "text/Cp1252.h"

#include <array>
#include <string>
#include <vector>

namespace {

struct Name {
    std::string_view Section;
    std::string_view Key;
};

// The program's own keys, which every write must leave alone unless it names them.
constexpr std::array<Name, 7> ProgramKeys = {{
    {"Generale", "Posizione"},
    {"Impostazioni generali", "Tag"},
    {"Impostazioni generali", "Font"},
    {"Impostazioni generali", "Dimensione font"},
    {"Impostazioni generali", "Stile font"},
    {"Impostazioni generali", "Colore font"},
    {"Impostazioni generali", "Colore sfondo lista"},
}};
constexpr std::array<std::string_view, 4> Sections = {"Generale", "Impostazioni generali",
                                                      "GENERALE", " impostazioni GENERALI "};
constexpr std::array<std::string_view, 8> Keys = {
    "Posizione",           "Tag",       "Font", "Dimensione font", "Stile font", "Colore font",
    "Colore sfondo lista", " posizione"};

const std::string& FilePath() {
    static const std::string path = (FuzzTempDir("ziplo-fuzz-ini-") / "ZIPLO.INI").string();
    return path;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view CutAtLineBreak(std::string_view s) {
    return s.substr(0, s.find_first_of(std::string_view("\r\n\0", 3)));
}

// A name as the file will hold it.
std::string_view Clean(std::string_view name) {
    return Trim(CutAtLineBreak(name));
}

// What reading gives back for a written value: cut at a line break, trimmed, one pair of
// enclosing quotes removed, at most 1023 characters.
std::string ReadBackOf(std::string_view value) {
    value = Trim(CutAtLineBreak(value));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, TIniFile::MaxValueLength));
}

// Names that a line of the file can carry as themselves: a key holding "=" or starting like
// a comment or a section, or a section holding "]", would read as something else.
bool KeyNameKeeps(std::string_view key) {
    key = Clean(key);
    return key.find('=') == std::string_view::npos &&
           (key.empty() || (key.front() != ';' && key.front() != '['));
}

bool SectionNameKeeps(std::string_view section) {
    return Clean(section).find(']') == std::string_view::npos;
}

bool SameName(std::string_view a, std::string_view b) {
    return EqualIgnoringCase(Clean(a), Clean(b));
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t stop = text.find_first_of("\r\n", at);
        if (stop == std::string_view::npos) {
            lines.emplace_back(text.substr(at));
            break;
        }
        lines.emplace_back(text.substr(at, stop - at));
        at = stop + 1;
        if (text[stop] == '\r' && at < text.size() && text[at] == '\n') {
            ++at;
        }
    }
    return lines;
}

// A write changes the file in one place: around it every old line stands as it was, and at
// most one line (the key's) went, and at most two (a section and its key) came.
bool OtherLinesSurvive(std::string_view before, std::string_view after) {
    const std::vector<std::string> oldLines = Lines(before);
    const std::vector<std::string> newLines = Lines(after);
    std::size_t head = 0;
    while (head < oldLines.size() && head < newLines.size() && oldLines[head] == newLines[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < oldLines.size() - head && tail < newLines.size() - head &&
           oldLines[oldLines.size() - 1 - tail] == newLines[newLines.size() - 1 - tail]) {
        ++tail;
    }
    return oldLines.size() - head - tail <= 1 && newLines.size() - head - tail <= 2;
}

std::int32_t ReferenceReadInteger(std::string text, std::int32_t def) {
    if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.replace(0, 2, "$");
    }
    return ReferenceTextToInt(text).value_or(def);
}

void CheckReads(const TIniFile& ini, std::string_view section, std::string_view key) {
    const std::string value = ini.ReadString(section, key, "");
    Require(value.size() <= TIniFile::MaxValueLength, "a read gives at most 1023 characters");
    Require(value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
            "a read value holds no line break and no NUL");
    Require(ini.ReadInteger(section, key, -7) == ReferenceReadInteger(value, -7),
            "ReadInteger reads the string value by the number syntax");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Header: section and key choice, value length (two bytes), name length; then the value,
    // the custom name (used where the choice asks for it) and the file's bytes.
    if (size < 5) {
        return 0;
    }
    std::string_view rest = AsText(data + 5, size - 5);
    const std::size_t valueLength =
        (data[2] | static_cast<std::size_t>(data[3]) << 8) % (rest.size() + 1);
    const std::string_view value = rest.substr(0, valueLength);
    rest.remove_prefix(valueLength);
    const std::string_view custom = rest.substr(0, data[4] % (rest.size() + 1));
    rest.remove_prefix(custom.size());
    const std::string_view file = rest;

    const std::string_view section = data[0] % 5 < Sections.size() ? Sections[data[0] % 5] : custom;
    const std::string_view key = data[1] % 9 < Keys.size() ? Keys[data[1] % 9] : custom;

    const std::string& path = FilePath();
    WriteFile(path, file);
    TIniFile ini(path);

    constexpr std::string_view Missing = "\x01missing";
    std::array<std::string, ProgramKeys.size()> before;
    for (std::size_t i = 0; i < ProgramKeys.size(); ++i) {
        before[i] = ini.ReadString(ProgramKeys[i].Section, ProgramKeys[i].Key, Missing);
        CheckReads(ini, ProgramKeys[i].Section, ProgramKeys[i].Key);
    }
    CheckReads(ini, section, key);
    const std::string customBefore = ini.ReadString(custom, custom, Missing);

    ini.WriteString(section, key, value);
    const std::string written = ReadFile(path);
    Require(OtherLinesSurvive(file, written), "the other lines of the file survive a write");

    const bool keeps = KeyNameKeeps(key) && SectionNameKeeps(section);
    if (keeps) {
        Require(ini.ReadString(section, key, Missing) == ReadBackOf(value),
                "a written key reads back its value");
    }
    // A name that cannot stand as itself may well become another key; only sound names promise
    // to leave the others alone.
    for (std::size_t i = 0; i < ProgramKeys.size() && keeps; ++i) {
        if (!(SameName(ProgramKeys[i].Section, section) && SameName(ProgramKeys[i].Key, key))) {
            Require(ini.ReadString(ProgramKeys[i].Section, ProgramKeys[i].Key, Missing) ==
                        before[i],
                    "a write leaves the other keys' values alone");
        }
    }
    if (!(SameName(custom, section) && SameName(custom, key)) && keeps && KeyNameKeeps(custom) &&
        SectionNameKeeps(custom)) {
        Require(ini.ReadString(custom, custom, Missing) == customBefore,
                "a write leaves the other keys' values alone");
    }

    // Integers as the program writes them come back unchanged.
    const auto number = static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                                  static_cast<std::uint32_t>(data[3]) << 24);
    ini.WriteInteger(section, key, number);
    if (keeps) {
        Require(ini.ReadInteger(section, key, number ^ 1) == number,
                "a written integer reads back");
    }
    return 0;
}
