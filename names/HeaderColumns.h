#pragma once

// Finds a list's columns by their headers: by exact name keys ("N. Civico" is NCIVICO, "Città"
// CITTA), for a register whose headers are known; or by what the words of a header mean, for a
// list that people keep ("nome_comune", "DESCRIZIONECOMUNE", "Comune di residenza").

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t NoColumn = static_cast<std::size_t>(-1);

struct ColumnRole {
    std::string_view Name;                  // what the column is for, for the report
    std::span<const std::string_view> Keys; // header keys, the most specific first
};

// For each role in turn, the first header whose key is the role's first key, else its second...
// among the columns no earlier role took; NoColumn when none. headers are cp1252.
std::vector<std::size_t> FindColumns(const std::vector<std::string>& headers,
                                     std::span<const ColumnRole> roles);

// What a column is for, told by the words of its header.
struct ColumnMeaning {
    std::string_view Name;                     // for the report
    std::span<const std::string_view> Words;   // words that name it, the usual first
    std::span<const std::string_view> Alone{}; // words that name it only standing alone
    bool Code = false;                         // a code may hold it (the CAP, "codice postale")
    bool ShortForm = false; // its short form ("sigla") before it plain, before its name ("nome")
};

// The words of a header, as name keys: split at blanks, underscores, dots and other marks,
// between a small letter and a capital ("nomeComune") and between letters and digits; letters
// each followed by a dot are one word ("C.A.P." is CAP). A word written glued ("DESCRIZIONECOMUNE",
// "NCIVICO") is read as the known words it is made of: the roles' words, the words that say what
// kind of field it is (nome, codice, sigla, email...), and the list's subjects, words that
// several headers are glued to ("CAPSCUOLA", "CODICESCUOLA"). It may hold one word unknown beside
// known ones where a known word of six letters or more shows the join ("INDIRIZZOCLIENTE").
std::vector<std::string> HeaderWords(std::string_view header, std::span<const ColumnMeaning> roles,
                                     std::span<const std::string> subjects = {});

// Words that several headers of a list are glued to: "SCUOLA" of CAPSCUOLA and CODICESCUOLA.
std::vector<std::string> HeaderSubjects(const std::vector<std::string>& headers,
                                        std::span<const ColumnMeaning> roles);

struct ColumnsByMeaning {
    std::vector<std::size_t> Columns; // for each role, its column or NoColumn
    // When two columns fit a role equally and nothing chooses between them: the role and both.
    struct Tie {
        std::size_t Role;
        std::size_t First;
        std::size_t Second;
    };
    std::optional<Tie> Tied;
};

// For each role in turn, among the columns not yet taken (given ones first: given[role] is a
// column the user named, or NoColumn), the column whose header fits it best:
// - a header fits when one of its words is one of the role's, or is one of its Alone words and
//   the header has no other; never when it names another channel (email, PEC, sito, telefono),
//   nor when it is a code (codice, cod, ISTAT, id) unless the role's Code allows it;
// - for a role whose short form counts, a header with "sigla" before a plain one before a name
//   ("nome", "descrizione", "denominazione");
// - then the role's earlier word (comune before città before località);
// - then the header with fewer other words, "di", "del"... not counted ("comune" before
//   "comune di nascita").
// Two columns equal on all three tie: the search stops there with Tied set.
ColumnsByMeaning FindColumnsByMeaning(const std::vector<std::string>& headers,
                                      std::span<const ColumnMeaning> roles,
                                      std::span<const std::size_t> given);

// The column a user named: a header's name, letter case, accents and marks ignored, or its
// number counted from 1. Empty, with why in *error (UTF-8), when the list has no such column or
// several of that name.
std::optional<std::size_t> NamedColumn(const std::vector<std::string>& headers,
                                       std::string_view named, std::string* error);

// For each role whose column was found, "role: header" (UTF-8), in the roles' order, for a report.
void AddColumnsUsed(const std::vector<std::string>& headers, std::span<const ColumnRole> roles,
                    const std::vector<std::size_t>& columns, std::vector<std::string>& used);
void AddColumnsUsed(const std::vector<std::string>& headers, std::span<const ColumnMeaning> roles,
                    const std::vector<std::size_t>& columns, std::vector<std::string>& used);

// The headers (cp1252) in UTF-8, one after another: "a, b, c", for a message.
std::string HeaderList(const std::vector<std::string>& headers);

// The keys of a role, one after another: "a, b, c", for a message.
std::string KeyList(std::span<const std::string_view> keys);

// The columns of a list of addresses, in the order they are looked for.
enum AddressColumn {
    ComuneColumn,
    ProvinceColumn,
    CapColumn,
    StreetColumn,
    NumberColumn,
    // A locality inside the comune, where a list gives it beside the comune: looked for after
    // the comune, so that a list whose only place column is "Località" reads it as the comune.
    LocalityColumn,
    AddressColumnCount
};
// What each means: comune ("comune", "città", "località"), province ("provincia", "prov", its
// sigla first), CAP ("cap", "codice postale"), street ("indirizzo", "via", "address"), house
// number ("civico", or "numero" alone), locality ("località", "frazione").
std::span<const ColumnMeaning> AddressColumnMeanings();
