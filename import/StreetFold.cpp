#include "StreetFold.h"

#include "StreetImport.h"

#include "names/HouseNumbers.h"
#include "names/NameKey.h"
#include "names/StreetNames.h"

#include <algorithm>

namespace {
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) {
        text += (text.empty() ? "" : ", ") + p;
    }
    return text;
}
} // namespace

void StreetFold::Add(std::string_view designation, bool designationColumn, std::string_view name,
                     std::string_view capField, std::string_view number,
                     std::string_view district) {
    std::string cap = TidyName(capField, false);
    if (!AllDigits(cap) || cap.size() < 3 || cap.size() > 5) {
        ++m_report.SkippedNoCap;
        return;
    }
    bool padded = false;
    if (cap.size() < 5) {
        // A spreadsheet that took the CAP for a number dropped its leading zeros.
        cap.insert(0, 5 - cap.size(), '0');
        padded = true;
    }
    if (cap == "00000") {
        ++m_report.SkippedNoCap;
        return;
    }
    // A register repeats each street name for every house number: split it once.
    std::string raw(name);
    if (designationColumn) {
        raw.append(1, '\0').append(designation);
    }
    auto known = m_places.find(raw);
    if (known == m_places.end()) {
        const StreetName street =
            designationColumn ? JoinStreetName(designation, name) : SplitStreetName(name);
        known =
            m_places.emplace(std::move(raw), street.Name.empty() ? "" : PlaceText(street)).first;
    }
    if (known->second.empty()) {
        ++m_report.SkippedNoName;
        return;
    }
    m_report.PaddedCaps += padded ? 1 : 0;
    Street& street = m_streets[known->second];
    CapGroup& group = street.Caps[cap];
    std::string place = TidyName(district, false);
    if (!place.empty() &&
        std::find(group.Districts.begin(), group.Districts.end(), place) == group.Districts.end()) {
        group.Districts.push_back(std::move(place));
    }
    if (const auto n = LeadingHouseNumber(number)) {
        street.Numbers.emplace_back(*n, cap);
    }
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
            if (street.Caps.size() > 1) {
                note = FormatHouseNumberRuns(street.Numbers, cap);
            }
            if (note.empty()) {
                note = Joined(group.Districts);
            }
            rows.push_back({place, cap, std::move(note)});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int byName = CompareNames(a.Place, b.Place);
        return byName != 0 ? byName < 0 : a.Cap < b.Cap;
    });
    std::string table;
    for (const Row& row : rows) {
        table.append(row.Place).append("\t").append(row.Cap).append("\t");
        table.append(province).append("\t").append(row.Note).append("\r\n");
    }
    m_report.Streets = m_streets.size();
    m_report.TableRows = rows.size();
    return table;
}
