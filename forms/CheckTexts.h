#pragma once

// What the windows of a list check say, in Italian: counts, shares, the time left, each outcome's
// look, and what went wrong with what to do about it.

#include "AddressCheck.h"
#include "OutcomeLook.h"

#include <QColor>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>

#include "program/Error.h"

namespace CheckTexts {
// "1 riga", "1.234 righe".
QString Rows(std::size_t rows);
// A count's share of a total, to one decimal: "45,3%"; "< 0,1%" for a few of many, "0,0%" for
// none or of nothing.
QString Share(std::size_t count, std::size_t total);
// The time left when bytes of total were read in seconds: "circa 5 secondi", "in calcolo" while
// too little is known.
QString TimeLeft(double seconds, std::uint64_t bytes, std::uint64_t total);

// How an outcome stands: every outcome of a group is drawn alike, in colours that colour-blind
// eyes still tell apart (blue against orange and vermilion, check/OutcomeLook.h) and with a
// pattern of its own.
using Standing = ziplo::Standing;
Standing StandingOf(Outcome outcome);
// "a posto", "da verificare", "da correggere".
QString StandingText(Standing standing);
QColor StandingColor(Standing standing);
Qt::BrushStyle StandingPattern(Standing standing);

// A column that a check took, "comune: Citt\xC3\xA0" (UTF-8) as the check reports it, with the
// role told in Italian: "Comune: Citt\xC3\xA0".
QString ColumnUsed(const std::string& used);

// What stopped a check, and what to do about it, for the error box. in and out are the list and
// where its checked copy was going.
ZiploError FailureMessage(const std::exception& error, const std::filesystem::path& in,
                          const std::filesystem::path& out);
// The same for an exception in flight.
ZiploError FailureMessage(const std::exception_ptr& error, const std::filesystem::path& in,
                          const std::filesystem::path& out);
} // namespace CheckTexts
