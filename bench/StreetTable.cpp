/*
 * Makes a synthetic street table as one string, or as a file. Each row is put together from random
 * picks out of the word lists: a name, a designation, a province with a CAP that fits it, and a
 * note; the rows are then sorted and joined. The draws come from a single generator in a fixed
 * order, so adding, dropping or moving one, or changing the length of a list, can change every
 * later row.
 */
#include "StreetTable.h"

#include "BenchSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {
// The bench's generator, with a pick from a list of words.
class Random : public BenchRandom {
public:
    using BenchRandom::BenchRandom;
    template <std::size_t N> std::string_view Pick(const std::array<std::string_view, N>& a) {
        return a[Below(N)];
    }
};

// Accented capitals in cp1252: \xC0 A grave, \xC8 E grave, \xC9 E acute, \xCC I grave,
// \xD2 O grave, \xD9 U grave; small ones 32 above.
constexpr std::array<std::string_view, 90> Surnames = {
    "ALBERTI",   "ANGIOLINI", "BALBO",       "BARACCA",     "BENEDETTI",  "BERTOLDI",
    "BRACCO",    "CALVI",     "CARACCIOLO",  "CASTELLI",    "CATTANEO",   "CIMAROSA",
    "CORELLI",   "CUOCO",     "DIAZ",        "EINAUDI",     "FARINI",     "FILANGIERI",
    "GIOBERTI",  "GIOIA",     "GOBETTI",     "GRAMIGNA",    "LAMARMORA",  "MALPIGHI",
    "MANIN",     "MATTEOTTI", "MENOTTI",     "NENNI",       "ORIANI",     "PAISIELLO",
    "ALFIERI",   "ALIGHIERI", "AMENDOLA",    "ARIOSTO",     "BACCARINI",  "BANDIERA",
    "BATTISTI",  "BECCARIA",  "BELLINI",     "BERNINI",     "BIXIO",      "BOCCACCIO",
    "BORROMEO",  "BRUNO",     "CAIROLI",     "CANOVA",      "CARDUCCI",   "CAVOUR",
    "COLOMBO",   "CORRIDONI", "CRISPI",      "D'AZEGLIO",   "DE GASPERI", "DELEDDA",
    "DONIZETTI", "FERMI",     "FOSCOLO",     "GALILEI",     "GARIBALDI",  "GOLDONI",
    "GRAMSCI",   "LEOPARDI",  "MACHIAVELLI", "MAMELI",      "MANZONI",    "MARCONI",
    "MAZZINI",   "MEUCCI",    "MONTI",       "MORO",        "NIEVO",      "PARINI",
    "PASCOLI",   "PELLICO",   "PETRARCA",    "PIRANDELLO",  "PUCCINI",    "ROSSINI",
    "SAFFI",     "SAURO",     "SETTEMBRINI", "SPALLANZANI", "TASSO",      "TOSCANINI",
    "TURATI",    "VERDI",     "VERGA",       "VOLTA",       "ZANARDELLI", "ZUCCHI"};
constexpr std::array<std::string_view, 24> GivenNames = {
    "ALESSANDRO", "ANTONIO",  "CAMILLO",   "CARLO",    "CESARE",  "DANIELE",
    "DOMENICO",   "ENRICO",   "FRANCESCO", "GABRIELE", "GIACOMO", "GIOSU\xC8",
    "GIOVANNI",   "GIUSEPPE", "GRAZIA",    "LUIGI",    "MARIA",   "NICCOL\xD2",
    "NICOL\xD2",  "PIETRO",   "SALVATORE", "TOMMASO",  "UGO",     "VITTORIO"};
constexpr std::array<std::string_view, 16> Saints = {
    "SAN FRANCESCO", "SAN GIORGIO", "SAN GIOVANNI", "SAN LORENZO", "SAN MARCO",    "SAN MARTINO",
    "SAN NICOL\xD2", "SAN PIETRO",  "SAN ROCCO",    "SAN VITALE",  "SANTA CHIARA", "SANTA CROCE",
    "SANTA LUCIA",   "SANTA MARIA", "SANT'AGATA",   "SANT'ANDREA"};
// In SAN DON\xC0 DI PIAVE the space ends the escape; a D straight after it would be read as one
// more hex digit.
constexpr std::array<std::string_view, 24> Places = {
    "ANCONA",  "AOSTA",   "BARI",    "BOLOGNA", "CANT\xD9",
    "CATANIA", "COMO",    "CUNEO",   "FIRENZE", "FORL\xCC",
    "GENOVA",  "LIVORNO", "MESSINA", "MILANO",  "NAPOLI",
    "PADOVA",  "PALERMO", "PARMA",   "PERUGIA", "SAN DON\xC0 DI PIAVE",
    "TORINO",  "TRENTO",  "VENEZIA", "VERONA"};
constexpr std::array<std::string_view, 12> Themes = {
    "DEI MILLE",        "DELLA LIBERT\xC0", "DELL'UNIT\xC0 D'ITALIA",
    "DELLA REPUBBLICA", "DEI GIARDINI",     "DELLE ROSE",
    "DEL LAVORO",       "DELLA PACE",       "XX SETTEMBRE",
    "XXV APRILE",       "IV NOVEMBRE",      "II GIUGNO"};
// VIA fills seven of the sixteen places, which makes it the commonest designation.
constexpr std::array<std::string_view, 16> Kinds = {
    "VIA",   "VIA",   "VIA",    "VIA",   "VIA",      "VIA",    "VIA",    "PIAZZA",
    "VIALE", "CORSO", "VICOLO", "LARGO", "PIAZZALE", "STRADA", "SALITA", "VIA PRIVATA"};
// Provinces with the first two digits of their CAPs.
struct Province {
    std::string_view code;
    // Held as a number, so a leading zero is put back only by the row's %05u: base 9 with 45 gives
    // 9045, printed as 09045.
    unsigned capBase;
};
constexpr std::array<Province, 40> Provinces = {
    {{"AN", 60}, {"AO", 11}, {"AP", 63}, {"BA", 70}, {"BG", 24}, {"BO", 40}, {"BS", 25},
     {"BZ", 39}, {"CA", 9},  {"CN", 12}, {"CO", 22}, {"CT", 95}, {"FC", 47}, {"FG", 71},
     {"FI", 50}, {"GE", 16}, {"LE", 73}, {"LI", 57}, {"ME", 98}, {"MI", 20}, {"MO", 41},
     {"NA", 80}, {"PA", 90}, {"PD", 35}, {"PE", 65}, {"PG", 6},  {"PI", 56}, {"PR", 43},
     {"RA", 48}, {"RC", 89}, {"RM", 0},  {"SA", 84}, {"SS", 7},  {"TA", 74}, {"TN", 38},
     {"TO", 10}, {"TS", 34}, {"UD", 33}, {"VE", 30}, {"VR", 37}}};
constexpr std::array<std::string_view, 8> Hamlets = {
    "Borgo Panigale",   "Ponte Mammolo", "Torre Maura",   "Casal Bertone",
    "Cant\xF9 Vecchia", "Pont\xE8 Alto", "Forl\xEC Nord", "Santa Maria"};

// Splits a draw of 0 to 99 by share: 55 surnames, 15 saints, 15 places, 8 themes and 7 names in
// lower case. Nothing keeps names apart, so one can come in several rows.
std::string Name(Random& r) {
    const std::size_t kind = r.Below(100);
    if (kind < 55) {
        std::string n(r.Pick(Surnames));
        if (r.Percent(70)) {
            n += ' ';
            n += r.Pick(GivenNames);
        }
        return n;
    }
    if (kind < 70) {
        return std::string(r.Pick(Saints));
    }
    if (kind < 85) {
        return std::string(r.Pick(Places));
    }
    if (kind < 93) {
        return std::string(r.Pick(Themes));
    }
    // A few names in lower case, to give the search both letter cases.
    std::string n(r.Pick(GivenNames));
    n += ' ';
    n += r.Pick(Surnames);
    for (char& c : n) {
        const auto u = static_cast<unsigned char>(c);
        // The cp1252 capitals, plain and accented; 0xD7 lies among them but is the multiplication
        // sign. The test needs the unsigned value, as \xC8 in a signed char is negative.
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
            c = static_cast<char>(u + 32);
        }
    }
    // Only the very first letter becomes a capital again: GIOSU\xC8 VERDI ends as Giosu\xE8 verdi.
    n[0] = static_cast<char>(n[0] - 32);
    return n;
}

std::string Note(Random& r) {
    const std::size_t kind = r.Below(100);
    // Both numbers are drawn before the kind is looked at, so a note without numbers uses up the
    // same draws; only the hamlet branch takes one more.
    const unsigned from = static_cast<unsigned>(r.Below(200));
    const unsigned to = from + 1 + static_cast<unsigned>(r.Below(300));
    char text[64];
    if (kind < 35) {
        return {};
    }
    if (kind < 55) {
        // With from 10 and to 25 this gives 22-50, and the odd branch 21-51. As to is at least
        // from + 1, the range never runs backwards.
        std::snprintf(text, sizeof text, "numeri pari %u-%u", from * 2 + 2, to * 2);
    } else if (kind < 75) {
        std::snprintf(text, sizeof text, "numeri dispari %u-%u", from * 2 + 1, to * 2 + 1);
    } else if (kind < 85) {
        std::snprintf(text, sizeof text, "da %u a fine", from + 1);
    } else {
        // The copy gives %s the terminating null that a string_view does not promise; it lives
        // until snprintf returns.
        std::snprintf(text, sizeof text, "localit\xE0 %s", std::string(r.Pick(Hamlets)).c_str());
    }
    return text;
}
} // namespace

std::string MakeStreetTable(std::size_t rows, std::uint64_t seed) {
    Random r(seed);
    std::vector<std::string> lines;
    lines.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        std::string line = Name(r);
        line += " (";
        line += r.Pick(Kinds);
        line += ")\t";
        const Province& province = Provinces[r.Below(Provinces.size())];
        char cap[16];
        std::snprintf(cap, sizeof cap, "%05u",
                      province.capBase * 1000 + static_cast<unsigned>(r.Below(1000)));
        line += cap;
        line += '\t';
        line += province.code;
        line += '\t';
        line += Note(r);
        lines.push_back(std::move(line));
    }
    // Whole rows are compared as unsigned bytes: equal names fall back on designation and then
    // CAP, and accented letters come after Z.
    std::sort(lines.begin(), lines.end());
    std::string table;
    std::size_t size = 0;
    for (const auto& l : lines) {
        // Two more for the CR LF, which the last row gets too, so the reserve is exact.
        size += l.size() + 2;
    }
    table.reserve(size);
    for (const auto& l : lines) {
        table += l;
        table += "\r\n";
    }
    return table;
}

void WriteStreetTable(const std::string& path, std::size_t rows) {
    WriteBenchFile(path, MakeStreetTable(rows));
}
