#pragma once

// How Italian streets are named: a designation (VIA, PIAZZA, CORSO...) first, perhaps with an
// article (VIA DEL, PIAZZA DELL'), then the name. A street table writes a street as
// "NAME (DESIGNATION)"; registers and address lists write designations out or cut short. Texts
// are cp1252.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a spelling of a designation is used.
enum class SpellingUse {
    Written, // as registers write it: the word itself, or a short form with its dot ("P.ZZA")
    Loose,   // as people write it in an address, or a register's code for it ("V", "PZA")
    Code,    // only a register's code in a column of designations ("PTA" would read "porta")
};

struct DesignationSpelling {
    std::string_view Text;        // upper case, as it starts a street name
    std::string_view Designation; // as a street table writes it
    SpellingUse Use;
};

// The longest spelling of a designation that starts text (upper case) as a whole word: among
// the written ones, or among all (looseToo, for a column of designations). A spelling ending in
// "." or "'" may be followed by the name at once. Its length goes to *length.
const DesignationSpelling* FindDesignation(std::string_view text, std::size_t* length,
                                           bool looseToo);

// The designation a word of an address stands for when it is a short form ("V." for VIA,
// "PZA" for PIAZZA), written without accents as a name key reads it.
std::optional<std::string_view> AbbreviatedDesignation(std::string_view word);
// The longest designation a short form stands for: a word may grow by that much.
std::size_t LongestAbbreviatedDesignation();

// Every designation a street table writes, once each.
std::vector<std::string_view> StreetDesignations();

// Articles that may stand between a designation and a name (VIA DEL CORSO, PIAZZA DELL'UNITÀ).
// Those ending in an apostrophe are elided and join the next word. DE' and D' are not among
// them: they belong to the name (VIA DE' CARRACCI, VIA D'AZEGLIO).
bool IsArticle(std::string_view word);
// Whether a name key is a little word (article or preposition) that a name may have or leave
// out when its words are matched (CORSO DEL POPOLO written CORSO POPOLO).
bool IsParticleKey(std::string_view key);

struct StreetName {
    std::string Name;
    std::string Designation; // empty when none was recognised

    bool operator==(const StreetName&) const = default;
};

// Splits a street name, designation first, into its name and designation: upper case, spaces
// tidied, typographic apostrophes made plain, abbreviations written out, the name's own
// parentheses made a dash. "VIA DELL'ABBADIA" gives ABBADIA and VIA DELL'; "P.ZZA MAGGIORE"
// gives MAGGIORE and PIAZZA; "VIA ROMA (TRATTO PEDONALE)" gives ROMA - TRATTO PEDONALE and VIA.
StreetName SplitStreetName(std::string_view fullName);

// The same for separate designation and name columns; a leading article of the name joins
// the designation (VIA and DEL CORSO give CORSO and VIA DEL), unless the register writes names
// surname first, where it is part of the name (VIA and DI VITTORIO GIUS give DI VITTORIO GIUS;
// an elided one is joined to its word: DELL' ORTO gives DELL'ORTO). A designation column may
// hold a register's code for it (PZA, VLE).
enum class ArticlePlace { Designation, Name };
StreetName JoinStreetName(std::string_view designation, std::string_view name,
                          ArticlePlace article = ArticlePlace::Designation);

// A street as a table's first field: "NAME (DESIGNATION)", or NAME alone; and back. Reading a
// field that holds no parenthesised designation gives the whole field as the name.
std::string PlaceText(const StreetName& street);
struct PlaceParts {
    std::string_view Name;
    std::string_view Designation;
};
PlaceParts ParsePlaceText(std::string_view place);

// Upper case, plain apostrophes, control characters and odd spaces made one space, trimmed.
std::string TidyName(std::string_view text, bool upper);

// The apostrophes people type (’ ‘ ` ´) as the plain one that tables write.
inline unsigned char PlainApostrophe(unsigned char c) {
    return c == 0x91 || c == 0x92 || c == 0x60 || c == 0xB4 ? '\'' : c;
}
