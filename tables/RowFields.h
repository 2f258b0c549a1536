#pragma once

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

RowFieldViews SplitRowView(std::string_view row);
TRowFields SplitRow(std::string_view row);
