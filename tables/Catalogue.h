#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class ListMode { Locality, Street };

struct TableEntry {
    std::string_view Caption;  // as shown in the chooser
    std::string_view FileName; // bare, lower case, beside the program
    ListMode Mode;
    // For a city: its province, the comune it is part of (as the list of comuni names it),
    // other names it goes by, and the comune's generic code, which stands for all its zones
    // ("00100" for Roma) and places no address; empty for the locality list.
    std::string_view Province;
    std::string_view Comune;
    std::span<const std::string_view> Aliases;
    std::string_view GenericCap;
};

inline constexpr int TableCount = 28;

// The 28 lists by the chooser's item index; nothing for any other index (-1 included).
std::optional<TableEntry> TableCatalogue(int index);

// The catalogue index (1 to 27) of a city given by its caption or its file's stem, letter case
// ignored ("Roma", "roma", "La Spezia", "laspezia", "R.Calabria", "regcal", "mestre").
std::optional<int> FindCatalogueCity(std::string_view name);

// The table file of a comune outside the catalogue, named after it (its name as the list of
// comuni writes it, cp1252): its letters and digits, plain and in lower case, and ".txt"
// ("reggionellemilia.txt"). A name that another comune shares gets the province too
// ("samone-to.txt"); so does a name of no letter or digit.
std::string ComuneTableFileName(std::string_view comune, std::string_view province, bool shared);

// The captions of the 27 cities, for a message: "Ancona, Bari, ...".
std::string CityCaptions();

// "(%d voci)"
std::string RowCountText(long long count);
