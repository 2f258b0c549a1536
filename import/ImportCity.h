#pragma once

// The comune a table is made for, from an extract that holds many: one of the catalogue's cities
// or any other comune of the list of comuni (comuni-cap.txt), with every CAP it has and every
// name it goes by (comuni-nomi.txt, the catalogue's other names, common short forms).

#include <string>
#include <string_view>
#include <vector>

struct ImportCity {
    std::string Caption;           // as the report names it (UTF-8): "Torino", "REGGIO NELL'EMILIA"
    std::string Province;          // "TO"
    std::string FileName;          // the table's: the catalogue's for its cities ("regcal.txt")
    std::vector<std::string> Caps; // its CAPs, ascending
    std::vector<std::string> NameKeys; // the name keys of its names, ascending, each once

    bool HasCap(std::string_view cap) const;
    // Whether a name (cp1252) is one of the city's, by its name key.
    bool IsNamed(std::string_view name) const;
};

// The city a command line names (UTF-8 or cp1252): a catalogue city by its caption or its
// table's name ("Torino", "regcal"), else a comune by its name, with its province in brackets
// where several comuni have it ("Samone (TO)"). Its CAPs and names come from the two tables'
// bytes. Throws ImportError for a name of no comune, for a name of several, and for a comune the
// tables give no CAP.
ImportCity FindImportCity(std::string_view name, std::string_view comuniCap,
                          std::string_view comuniNomi);
