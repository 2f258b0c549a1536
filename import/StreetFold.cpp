/*
 * Folds street records into a map from the written street name to its CAPs, house numbers and
 * districts, then writes that map as a sorted table. Add and AddAddress both go through StreetOf,
 * which splits each distinct raw name once and counts what it finds. A layout, where there is one,
 * changes how CAPs and designations are read. Table reflects the records added so far, so it is
 * called after the last of them; though const, it writes its totals to the shared report.
 */
#include "StreetFold.h"

#include "ImportLayout.h"
#include "StreetImport.h"

#include "names/HouseNumbers.h"
#include "names/NameKey.h"
#include "names/PostalCodes.h"
#include "names/StreetNames.h"
#include "text/Blanks.h"
#include "text/Cp1252.h"

#include <algorithm>

namespace {
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) {
        text += (text.empty() ? "" : ", ") + p;
    }
    return text;
}
} // namespace

// Rewrites cap to five digits and tells how. With a layout whose prefix is "20", "121" becomes
// "20121" and counts as Completed.
StreetFold::CapRead StreetFold::ReadCap(std::string& cap) const {
    if (m_layout != nullptr) {
        // The publisher gives the last three digits: the city's own prefix completes them.
        CapRead read = CapRead::Whole;
        if (cap.size() == 3 && AllDigits(cap)) {
            cap.insert(0, m_layout->CapPrefix);
            read = CapRead::Completed;
        }
        if (cap.size() != 5 || !AllDigits(cap)) {
            return CapRead::None;
        }
        // Compared after completion, so a generic CAP given by its last three digits is caught as
        // well.
        return cap == m_layout->GenericCap ? CapRead::Generic : read;
    }
    bool padded = false;
    std::string read;
    if (!::ReadCap(cap, read, &padded)) {
        return CapRead::None;
    }
    cap = std::move(read);
    return padded ? CapRead::Padded : CapRead::Whole;
}

StreetFold::Place StreetFold::PlaceOf(std::string_view designation, bool designationColumn,
                                      std::string_view name) {
    if (m_layout == nullptr) {
        const StreetName street =
            designationColumn ? JoinStreetName(designation, name) : SplitStreetName(name);
        return {street.Name.empty() ? "" : PlaceText(street), {}, false};
    }
    // A layout's designation is a code: written out when known, else reported.
    const std::string code = TidyName(designation, true);
    std::size_t length = 0;
    const DesignationSpelling* spelling = FindDesignation(code, &length, true);
    // A match shorter than the code does not make it known.
    const bool known = spelling != nullptr && length == code.size();
    // Its names are written surname first: a leading DI or DELLA is part of the name.
    const StreetName street = JoinStreetName(designation, name, ArticlePlace::Name);
    if (street.Name.empty()) {
        return {};
    }
    if (known) {
        m_report.DesignationCodes.emplace(Cp1252ToUtf8(code), Cp1252ToUtf8(spelling->Designation));
    }
    return {PlaceText(street), known ? "" : Cp1252ToUtf8(code), !known};
}

void StreetFold::Add(std::string_view designation, bool designationColumn, std::string_view name,
                     std::string_view capField, std::string_view number,
                     std::string_view district) {
    std::string cap = TidyName(capField, false);
    const CapRead read = ReadCap(cap);
    // The CAP is checked before the name, so a record lacking both counts only under SkippedNoCap.
    if (read == CapRead::None) {
        ++m_report.SkippedNoCap;
        return;
    }
    if (read == CapRead::Generic) {
        ++m_report.SkippedGenericCap;
        return;
    }
    Street* street = StreetOf(designation, designationColumn, name, cap, read, district);
    if (street == nullptr) {
        return;
    }
    if (const auto n = LeadingHouseNumber(number)) {
        street->Numbers.emplace_back(*n, cap);
    }
}

void StreetFold::AddAddress(std::string_view name, std::string_view capField,
                            std::span<const int> numbers) {
    const std::string cap(capField);
    // Whole is passed unchecked: the caller vouches for the CAP, and no padded or completed count
    // changes.
    Street* street = StreetOf({}, false, name, cap, CapRead::Whole, {});
    if (street == nullptr) {
        return;
    }
    for (const int n : numbers) {
        street->Numbers.emplace_back(n, cap);
    }
}

StreetFold::Street* StreetFold::StreetOf(std::string_view designation, bool designationColumn,
                                         std::string_view name, const std::string& cap,
                                         CapRead read, std::string_view district) {
    // A register repeats each street name for every house number: split it once.
    std::string raw(name);
    if (designationColumn) {
        // The NUL keeps the two fields apart, so that "AB" with "C" and "A" with "BC" get
        // different keys.
        raw.append(1, '\0').append(designation);
    }
    auto known = m_places.find(raw);
    if (known == m_places.end()) {
        known =
            m_places.emplace(std::move(raw), PlaceOf(designation, designationColumn, name)).first;
    }
    const Place& place = known->second;
    if (place.Text.empty()) {
        ++m_report.SkippedNoName;
        return nullptr;
    }
    m_report.PaddedCaps += read == CapRead::Padded ? 1 : 0;
    m_report.CompletedCaps += read == CapRead::Completed ? 1 : 0;
    if (place.Unknown) {
        // Counted here, not in PlaceOf, which runs once per distinct name: three rows with one
        // code add three.
        ++m_report.UnknownCodes[place.UnknownCode];
    }
    // Raw spellings that give the same text meet in one entry. The pointer returned stays good as
    // others are added, since std::map does not move its elements.
    Street& street = m_streets[place.Text];
    CapGroup& group = street.Caps[cap];
    std::string where = TidyName(district, false);
    if (m_layout != nullptr && !where.empty() && AllDigits(where)) {
        where = std::string(m_layout->DistrictWord) + " " + where;
    }
    if (!where.empty() &&
        std::find(group.Districts.begin(), group.Districts.end(), where) == group.Districts.end()) {
        group.Districts.push_back(std::move(where));
    }
    return &street;
}

std::string StreetFold::Table(std::string_view province) const {
    struct Row {
        std::string_view Place;
        std::string_view Cap;
        std::string Note;
    };
    std::vector<Row> rows;
    for (const auto& [place, street] : m_streets) {
        for (const auto& [cap, group] : street.Caps) {
            std::string note;
            // House numbers tell CAPs apart only where a street has several; with one CAP, or when
            // no runs come out, the districts serve as the note.
            if (street.Caps.size() > 1) {
                note = FormatHouseNumberRuns(street.Numbers, cap);
            }
            if (note.empty()) {
                note = Joined(group.Districts);
            }
            rows.push_back({place, cap, std::move(note)});
        }
    }
    // Where CompareNames finds no difference the CAP decides, and rows still tied keep the map's
    // order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int byName = CompareNames(a.Place, b.Place);
        return byName != 0 ? byName < 0 : a.Cap < b.Cap;
    });
    std::string table;
    for (const Row& row : rows) {
        table.append(row.Place).append("\t").append(row.Cap).append("\t");
        table.append(province).append("\t").append(row.Note).append("\r\n");
    }
    // A street with two CAPs adds one to Streets and two to TableRows.
    m_report.Streets = m_streets.size();
    m_report.TableRows = rows.size();
    return table;
}
