#pragma once

#include "AddressCheck.h"

#include <map>
#include <string>

// A few comuni with their CAPs and other names, and a small Bologna street table, in the
// tables' own format (cp1252, CR LF). Roma is a catalogue city without a street table; Rimini
// has several CAPs; Calliano is today's name of one comune and the former name of another; San
// Teodoro names two; Venezia's streets lie in venezia.txt and mestre.txt.
const std::map<std::string, std::string>& FixtureTables();

// The fixture tables as a checker reads them.
TableSource FixtureSource();
