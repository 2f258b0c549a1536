#pragma once

#include <array>
#include <string>
#include <string_view>

// The four TAB-separated fields of a row. Extra takes everything after the third TAB.
struct TRowFields {
    std::string Place;
    std::string Cap;
    std::string Prov;
    std::string Extra;

    bool operator==(const TRowFields&) const = default;
};

// The same fields as views into the row, for drawing without copies.
struct RowFieldViews {
    std::string_view Place;
    std::string_view Cap;
    std::string_view Prov;
    std::string_view Extra;
};

// A row shows one column per field.
constexpr int RowColumnCount = 4;
using RowColumnViews = std::array<std::string_view, RowColumnCount>;

RowFieldViews SplitRowView(std::string_view row);
// SplitRowView's Cap alone, for the search that reads no other field.
std::string_view CapView(std::string_view row);
// The fields in the order of the list's columns, for code that walks the columns.
RowColumnViews InColumnOrder(const RowFieldViews& fields);
TRowFields SplitRow(std::string_view row);
