/*
 * Settles which columns of a street list the import reads when no known layout claims its header.
 * Five roles each bring a list of accepted header spellings, and the header row is matched against
 * all of them at once. The result is one column index per role, which becomes an ImportColumns for
 * the row loop in ImportStreets.cpp. A list without a street name or a CAP column is refused here,
 * before any data row is read, with a message quoting both the header and the spellings looked
 * for.
 */
#include "ImportColumns.h"

#include "StreetImport.h"

namespace {
// Header spellings for each column, most specific first.
constexpr std::string_view DesignationKeys[] = {"DUG",          "DENOMINAZIONEURBANISTICAGENERICA",
                                                "TIPOVIA",      "TIPOSTRADA",
                                                "TIPOLOGIAVIA", "TIPOTOPONIMO",
                                                "SPECIEVIA",    "SPECIE",
                                                "SEDIME",       "QUALIFICATORE"};
constexpr std::string_view NameKeys[] = {"DUF",
                                         "DENOMINAZIONEURBANISTICAUFFICIALE",
                                         "DENOMINAZIONE",
                                         "DENOMINAZIONEVIA",
                                         "DENOMINAZIONESTRADA",
                                         "DENOMINAZIONECOMPLETA",
                                         "TOPONIMO",
                                         "ODONIMO",
                                         "INDIRIZZO",
                                         "NOMEVIA",
                                         "NOMESTRADA",
                                         "DESCRIZIONEVIA",
                                         "STRADARIO",
                                         "VIA",
                                         "STRADA",
                                         "NOME",
                                         "DESCRIZIONE"};
constexpr std::string_view CapKeys[] = {"CAP",
                                        "CODICEAVVIAMENTOPOSTALE",
                                        "CODICEPOSTALE",
                                        "CODCAP",
                                        "CODICECAP",
                                        "POSTCODE",
                                        "POSTALCODE",
                                        "ZIPCODE",
                                        "ZIP"};
constexpr std::string_view NumberKeys[] = {"CIVICO",  "NUMEROCIVICO", "NUMCIVICO",
                                           "NCIVICO", "NRCIVICO",     "NUMERO",
                                           "NUM",     "NR",           "HOUSENUMBER"};
constexpr std::string_view DistrictKeys[] = {"QUARTIERE", "NOMEQUARTIERE", "DESCRIZIONEQUARTIERE",
                                             "MUNICIPIO", "MUNICIPALITA",  "CIRCOSCRIZIONE",
                                             "SESTIERE",  "RIONE",         "ZONA",
                                             "FRAZIONE",  "DISTRICT"};

// These values index ImportColumnNames, Roles and the found vector alike, so their order has to
// stay that of ImportColumnNames. The enum is unscoped so that a role converts to an index without
// a cast.
enum Role { DesignationRole, NameRole, CapRole, NumberRole, DistrictRole };
constexpr std::array<ColumnRole, 5> Roles{{{ImportColumnNames[DesignationRole], DesignationKeys},
                                           {ImportColumnNames[NameRole], NameKeys},
                                           {ImportColumnNames[CapRole], CapKeys},
                                           {ImportColumnNames[NumberRole], NumberKeys},
                                           {ImportColumnNames[DistrictRole], DistrictKeys}}};
} // namespace

ImportColumns FindImportColumns(const std::vector<std::string>& header,
                                std::vector<std::string>& used) {
    const std::vector<std::size_t> found = FindColumns(header, Roles);
    // Runs before the checks below, so used may already name columns when this throws.
    AddColumnsUsed(header, Roles, found, used);
    const std::string shown = HeaderList(header);
    // Name and CAP are the two columns a table cannot do without. Designation, house number and
    // district may stay NoColumn, and the import goes on without them.
    if (found[NameRole] == NoColumn) {
        throw ImportError("no street-name column: the header has " + shown +
                          "; a street name is looked for under " + KeyList(NameKeys));
    }
    if (found[CapRole] == NoColumn) {
        throw ImportError("no CAP column: the header has " + shown +
                          "; a CAP is looked for under " + KeyList(CapKeys));
    }
    // Filled by position, in the order ImportColumns declares its members. All five are
    // std::size_t, so two swapped entries would still compile and quietly read the wrong column.
    return {found[DesignationRole], found[NameRole], found[CapRole], found[NumberRole],
            found[DistrictRole]};
}
