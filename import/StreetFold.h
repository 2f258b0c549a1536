#pragma once

// Folds the records of a street list into a street table: one row per street and CAP, sorted by
// name. A register repeats a street for each of its house numbers; the runs of numbers each CAP
// covers become the notes of a street spread over several CAPs.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct ImportLayout;
struct ImportReport;

class StreetFold {
public:
    // layout: the publisher's layout the list has, or nullptr.
    StreetFold(ImportReport& report, const ImportLayout* layout)
        : m_report(report), m_layout(layout) {}

    // One record's fields (cp1252): its street name, or its designation and name apart (an
    // empty designation column for none), CAP, house number and district. Counts what it skips.
    void Add(std::string_view designation, bool designationColumn, std::string_view name,
             std::string_view cap, std::string_view number, std::string_view district);

    // An address whose CAP (five digits) is known to be the city's and whose house numbers are
    // read already (none when its number was not read): its street name, designation first
    // (cp1252).
    void AddAddress(std::string_view name, std::string_view cap, std::span<const int> numbers);

    // The table's bytes for a city of this province; counts the streets and rows written.
    std::string Table(std::string_view province) const;

private:
    enum class CapRead { Whole, Padded, Completed, Generic, None };
    struct CapGroup {
        std::vector<std::string> Districts; // in order of first appearance
    };
    struct Street {
        std::map<std::string, CapGroup> Caps;
        std::vector<std::pair<int, std::string>> Numbers;
    };
    struct Place {
        std::string Text;        // the row's first field; empty for a record without a name
        std::string UnknownCode; // a layout's code no designation is known for (UTF-8)
        bool Unknown = false;
    };

    CapRead ReadCap(std::string& cap) const;
    // The street a record names, for a CAP read; nullptr (counted) for a record without a name.
    Street* StreetOf(std::string_view designation, bool designationColumn, std::string_view name,
                     const std::string& cap, CapRead read, std::string_view district);
    Place PlaceOf(std::string_view designation, bool designationColumn, std::string_view name);

    ImportReport& m_report;
    const ImportLayout* m_layout;
    std::map<std::string, Street> m_streets;
    std::unordered_map<std::string, Place> m_places; // raw name to its place
};
