#pragma once

#include "AddressCheck.h"

#include <map>
#include <string>

// A few comuni with their CAPs and other names, and a small Bologna street table, in the
// tables' own format (cp1252, CR LF). Roma is a catalogue city without a street table; Rimini
// has several CAPs; Calliano is today's name of one comune and the former name of another, and a
// locality's in a third province; San Teodoro names two comuni, San Martino two localities;
// Camigliatello Silano has a CAP of its own, its comune another, and so have Albinia in
// Orbetello and Camucia in Cortona; Trivero merged into Valdilana; Modena and Rimini have postal
// zones; Castel del Monte and the locality Castel Monte differ by a little word;
// Venezia's streets lie in venezia.txt and mestre.txt.
const std::map<std::string, std::string>& FixtureTables();

// The fixture tables as a checker reads them.
TableSource FixtureSource();
