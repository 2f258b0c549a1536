/*
 * Makes a city's table from the addresses of an OpenStreetMap extract, along with the notice,
 * report and warning that go with it. ReadOsmAddresses hands over one address at a time; a
 * callback sorts it by postcode, addr:city and street, and passes those of the city to a
 * StreetFold. The counters it keeps are the source of all the texts, which are therefore written
 * after the reading is over. The text functions write no files themselves: the command does that
 * with what they return.
 */
#include "OsmImport.h"

#include "StreetFold.h"

#include "names/HouseNumbers.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"
#include "text/Blanks.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace {
// The report shows this many of the house numbers it could not read, and of the other names.
constexpr std::size_t ExamplesShown = 5;
// Other comuni's names are counted, and addr:city values remembered, up to this many apiece:
// memory stays bounded whatever an extract holds.
constexpr std::size_t NamesKept = 10000;

// A text of the extract as the report shows it: well-formed UTF-8 without control characters.
std::string Shown(std::string_view utf8) {
    std::string text = Cp1252ToUtf8(Utf8ToCp1252(utf8).Bytes);
    for (char& c : text) {
        // The cast matters where char is signed: the bytes of an accented letter in UTF-8 are 0x80
        // or more, would compare as negative, and would be blanked along with the control
        // characters.
        c = static_cast<unsigned char>(c) < ' ' ? ' ' : c;
    }
    return text;
}

// One takes the singular and everything else the plural, zero included: "1 row", "0 rows".
std::string Count(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Whether an addr:city names the city; an extract repeats a few names many times.
class CityNames {
public:
    // Keeps a reference, so the city has to outlive this object.
    explicit CityNames(const ImportCity& city) : m_city(city) {}

    // Answers from memory where it can, keyed by the raw UTF-8 value. Two spellings of one name
    // are two entries, each judged by IsNamed the first time it turns up.
    bool Names(std::string_view utf8) {
        const auto known = m_seen.find(std::string(utf8));
        if (known != m_seen.end()) {
            return known->second;
        }
        const bool named = m_city.IsNamed(Utf8ToCp1252(utf8).Bytes);
        // A full memory is emptied whole rather than trimmed. That costs some repeated conversions
        // but changes no answer, as the result depends on the name alone.
        if (m_seen.size() == NamesKept) {
            m_seen.clear();
        }
        m_seen.emplace(std::string(utf8), named);
        return named;
    }

private:
    const ImportCity& m_city;
    std::unordered_map<std::string, bool> m_seen;
};

// Needs the finished counts of addresses taken, streets and rows, so it is called last in
// ImportOsm.
std::string NoticeText(const OsmImportResult& result, const ImportCity& city,
                       std::string_view fileName) {
    const OsmImportReport& r = result.Osm;
    std::string date;
    if (r.Read.Timestamp.empty()) {
        date = ", which gives no date";
    } else {
        // A date may be the extract's own or merely that of its newest edit, and the notice says
        // which, because the second does not tell when the extract was made.
        date = ", of " + r.Read.Timestamp +
               (r.Read.TimestampOfExtract ? " (the extract's own date)"
                                          : " (the newest edit in it; the extract gives no date "
                                            "of its own)");
    }
    std::string text;
    text += "# " + city.FileName + ": source and terms\n\n";
    text += "`" + city.FileName + "`, the street table of \"" + city.Caption +
            "\", is derived from OpenStreetMap data:\n" + std::string(OsmAttribution) + ".\n\n";
    text += "- Data: the OpenStreetMap extract `" + std::string(fileName) + "`" + date + ".\n";
    text += "- Terms: the Open Database License (ODbL) 1.0, "
            "https://opendatacommons.org/licenses/odbl/1-0/. Credit \"\xC2\xA9 OpenStreetMap "
            "contributors\" wherever the table is used or shown "
            "(https://www.openstreetmap.org/copyright). The table is a database derived from "
            "OpenStreetMap: shared with others, it stays under the ODbL.\n";
    text += "- Changes: ZIPLO's `ziplo-import-streets` took the " + std::to_string(r.Taken) +
            " addresses of the extract whose postcode is one of " + city.Caption +
            "'s CAPs and whose addr:city, where given, names " + city.Caption +
            ", folded them into one row per street and CAP (" +
            Count(result.Report.TableRows, "row", "rows") + " for " +
            Count(result.Report.Streets, "street", "streets") +
            "), wrote each street as its name followed by its designation in parentheses, and "
            "noted, for a street spread over several CAPs, the house numbers each CAP covers.\n\n";
    text += "OpenStreetMap is mapped by volunteers: a street whose addresses nobody has mapped, "
            "or mapped without a postcode, is missing, and a street's house-number runs cover "
            "only the numbers mapped. The table is good for looking a CAP up, not for "
            "professional address validation.\n";
    return text;
}

bool EndsWith(std::string_view text, std::string_view end) {
    // The length test guards the subtraction, which would wrap around for a text shorter than the
    // ending. Case is ignored, so "LAZIO.OSM.PBF" is recognised too.
    return text.size() >= end.size() &&
           EqualIgnoringCase(text.substr(text.size() - end.size()), end);
}

// Counts the distinct CAPs by reading the finished table back, so the figure describes what was
// written and not what was met on the way. The set holds views, so the row store has to stay alive
// until the count is taken.
std::size_t CapsOf(const std::string& table) {
    RowStore rows;
    rows.LoadFromBytes(table);
    std::set<std::string_view> caps;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        caps.insert(SplitRowView(rows.Row(i)).Cap);
    }
    return caps.size();
}
} // namespace

// The endings exclude one another, so the order of the tests does not matter: "x.osm.bz2" does not
// end in ".osm". A bare ".bz2" is no known format and gives nullopt, as does ".csv", which the
// command then treats as a register.
std::optional<OsmFormat> OsmFormatOf(std::string_view fileName) {
    if (EndsWith(fileName, ".pbf")) {
        return OsmFormat::Pbf;
    }
    if (EndsWith(fileName, ".osm")) {
        return OsmFormat::Xml;
    }
    if (EndsWith(fileName, ".osm.bz2")) {
        return OsmFormat::XmlBz2;
    }
    return std::nullopt;
}

OsmImportResult ImportOsm(const OsmInput& input, std::string_view fileName,
                          const ImportCity& city) {
    OsmImportResult result;
    OsmImportReport& r = result.Osm;
    result.Report.Layout = "OpenStreetMap";
    // The null layout means that no publisher's rules apply; the Layout text set above is merely
    // what the report shows.
    StreetFold fold(result.Report, nullptr);
    CityNames names(city);
    // Each address ends in exactly one of WithoutPostcode, OtherPostcode, OtherCity, WithoutStreet
    // and Taken, so these five add up to Addresses. A new way out of this callback needs a counter
    // of its own, and a place in the report's sum, to keep that true.
    r.Read = ReadOsmAddresses(input, [&](OsmKind kind, const OsmAddressTags& tags) {
        ++r.Addresses;
        r.NodeAddresses += kind == OsmKind::Node ? 1 : 0;
        r.WayAddresses += kind == OsmKind::Way ? 1 : 0;
        r.RelationAddresses += kind == OsmKind::Relation ? 1 : 0;
        const std::string_view postcode = TrimBlanks(tags.Postcode);
        if (postcode.empty()) {
            ++r.WithoutPostcode;
            // A subset of the counter above, not a further group: addresses that addr:city places
            // in the city although they cannot be used.
            r.NamedWithoutPostcode += !tags.City.empty() && names.Names(tags.City) ? 1 : 0;
            return;
        }
        if (!city.HasCap(postcode)) {
            ++r.OtherPostcode;
            r.NamedOtherPostcode += !tags.City.empty() && names.Names(tags.City) ? 1 : 0;
            return;
        }
        // A comune beside the city may share one of its CAPs.
        if (!tags.City.empty() && !names.Names(tags.City)) {
            // An address without addr:city does not come here: a postcode among the city's CAPs is
            // then enough to take it.
            ++r.OtherCity;
            const std::string other = Shown(TrimBlanks(tags.City));
            // Once 10000 names are held, new ones are no longer added, but those already there go
            // on being counted. OtherCity counts them all, so the names listed may add up to less.
            if (r.OtherCities.size() < NamesKept || r.OtherCities.count(other) != 0) {
                ++r.OtherCities[other];
            }
            return;
        }
        if (TrimBlanks(tags.Street).empty()) {
            ++r.WithoutStreet;
            return;
        }
        const Cp1252Text street = Utf8ToCp1252(tags.Street);
        // nullopt stands for a house number that could not be read. The street is still taken,
        // with an empty list of numbers, since its CAP is known all the same.
        const std::optional<std::vector<int>> numbers = ListedHouseNumbers(tags.HouseNumber);
        // AddAddress returns nothing that is used here, so a refused name is noticed by comparing
        // this counter before and after the call.
        const std::size_t unnamed = result.Report.SkippedNoName;
        fold.AddAddress(street.Bytes, postcode, numbers ? *numbers : std::vector<int>());
        if (result.Report.SkippedNoName != unnamed) {
            // Nothing of a name but blanks and control characters.
            ++r.WithoutStreet;
            return;
        }
        ++r.Taken;
        // Added after the fold has accepted the street, so that characters of addresses left out
        // do not count.
        result.Report.Approximated += street.Approximated;
        if (!numbers) {
            ++r.NumbersNotRead;
            const std::string shown = Shown(tags.HouseNumber);
            // A linear search is enough, as the list never grows beyond ExamplesShown entries. The
            // first five different texts are kept and go on being counted; later ones show up in
            // NumbersNotRead alone.
            auto seen = std::find_if(r.NumbersNotReadSeen.begin(), r.NumbersNotReadSeen.end(),
                                     [&](const auto& s) { return s.first == shown; });
            if (seen != r.NumbersNotReadSeen.end()) {
                ++seen->second;
            } else if (r.NumbersNotReadSeen.size() < ExamplesShown) {
                r.NumbersNotReadSeen.emplace_back(shown, 1);
            }
        }
    });
    result.Table = fold.Table(city.Province);
    // An empty table is an error and not a result, so the caller never replaces a good table with
    // nothing.
    if (result.Table.empty()) {
        throw ImportError("no address of " + city.Caption +
                          " in the extract: " + Count(r.Addresses, "object", "objects") +
                          " with a house number, none with one of " + city.Caption +
                          "'s CAPs, its addr:city (if any) naming it and an addr:street");
    }
    r.CapsWritten = CapsOf(result.Table);
    result.Notice = NoticeText(result, city, fileName);
    return result;
}

std::string OsmReportText(const OsmImportResult& result, const ImportCity& city,
                          std::string_view fileName, std::string_view tablePath,
                          std::string_view noticePath) {
    const OsmImportReport& r = result.Osm;
    const OsmReadCounts& read = r.Read;
    std::string text = "read " + std::string(fileName) + " (OpenStreetMap extract";
    if (!read.Timestamp.empty()) {
        text += read.TimestampOfExtract ? ", dated " : ", newest edit ";
        text += read.Timestamp;
    }
    text += ")\nlayout: " + result.Report.Layout + "\n";
    text += "objects read: " + std::to_string(read.Nodes + read.Ways + read.Relations) +
            " (nodes " + std::to_string(read.Nodes) + ", ways " + std::to_string(read.Ways) +
            ", relations " + std::to_string(read.Relations) +
            "); with a house number: " + std::to_string(r.Addresses) + " (nodes " +
            std::to_string(r.NodeAddresses) + ", ways " + std::to_string(r.WayAddresses) +
            ", relations " + std::to_string(r.RelationAddresses) + ")\n";
    text += "addresses of " + city.Caption + " taken: " + std::to_string(r.Taken) + "\n";
    // The two Named counters stay out of this sum, because their addresses are already within
    // WithoutPostcode and OtherPostcode.
    const std::size_t leftOut = r.WithoutPostcode + r.OtherPostcode + r.OtherCity + r.WithoutStreet;
    text += "addresses left out: " + std::to_string(leftOut) +
            " (without a postcode: " + std::to_string(r.WithoutPostcode) + ", " +
            std::to_string(r.NamedWithoutPostcode) + " of them in " + city.Caption +
            " by addr:city; with a postcode none of " + city.Caption +
            "'s CAPs: " + std::to_string(r.OtherPostcode) + "; with a CAP of " + city.Caption +
            " and another addr:city: " + std::to_string(r.OtherCity);
    if (!r.OtherCities.empty()) {
        // The count comes first in the pair and the sort compares nothing else. Being stable, it
        // leaves names with equal counts in the order OtherCities gave them.
        std::vector<std::pair<std::size_t, std::string>> byCount;
        for (const auto& [name, n] : r.OtherCities) {
            byCount.emplace_back(n, name);
        }
        std::stable_sort(byCount.begin(), byCount.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        text += " (";
        for (std::size_t i = 0; i < byCount.size() && i < ExamplesShown; ++i) {
            text +=
                (i == 0 ? "" : ", ") + byCount[i].second + " " + std::to_string(byCount[i].first);
        }
        // The dots appear when names were cut: six names show five and then the dots, five names
        // show just themselves.
        text += byCount.size() > ExamplesShown ? ", ...)" : ")";
    }
    text += "; without addr:street: " + std::to_string(r.WithoutStreet) + ")\n";
    if (r.NumbersNotRead > 0) {
        text += "house numbers not read, their streets kept: " + std::to_string(r.NumbersNotRead) +
                " (";
        // Adds up the counts of the examples printed, to find how many addresses they do not
        // cover. With 12 numbers not read and examples counting 9, the line ends in "others 3".
        std::size_t shown = 0;
        for (const auto& [number, count] : r.NumbersNotReadSeen) {
            text += (shown == 0 ? "\"" : ", \"") + number + "\" " + std::to_string(count);
            shown += count;
        }
        if (shown < r.NumbersNotRead) {
            text += ", others " + std::to_string(r.NumbersNotRead - shown);
        }
        text += ")\n";
    }
    text += "streets written: " + std::to_string(result.Report.Streets) + " in " +
            std::to_string(result.Report.TableRows) + " rows (one per street and CAP) to " +
            std::string(tablePath) + "\n";
    // Set against all the CAPs the city has, this shows how far the extract covers it: a low share
    // means whole CAPs are missing from the table.
    text += "CAPs written: " + std::to_string(r.CapsWritten) + " of " + city.Caption + "'s " +
            std::to_string(city.Caps.size()) + "\n";
    if (result.Report.Approximated > 0) {
        text += "characters written in their nearest cp1252 form: " +
                std::to_string(result.Report.Approximated) + "\n";
    }
    text += "notice: " + std::string(OsmAttribution) + ", in " + std::string(noticePath) + "\n";
    return text;
}

// Returns an empty text when FewPostcodes is false, which the command takes as no warning. The
// wording "fewer than 1 in 10" puts that test into words, so the two have to change together.
std::string OsmWarningText(const OsmImportResult& result, const ImportCity& city) {
    const OsmImportReport& r = result.Osm;
    if (!r.FewPostcodes()) {
        return {};
    }
    return "only " + std::to_string(r.CityAddressesWithPostcode()) + " of the " +
           std::to_string(r.CityAddresses()) + " addresses of " + city.Caption +
           " in the extract carry a postcode, fewer than 1 in 10: the table leaves most of its "
           "streets out and would mislead";
}
