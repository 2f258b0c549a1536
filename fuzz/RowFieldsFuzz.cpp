// SplitRow: any row gives four fields by three TAB searches; the fields and their TABs
// rebuild the row, and only Extra can hold a TAB.
#include "FuzzCheck.h"
#include "tables/RowFields.h"

#include <string>

namespace {
// Three searches, one byte at a time: a field ends at the next TAB; without one it is empty
// and the remainder stays whole.
TRowFields ReferenceSplit(std::string_view row) {
    std::string rest(row);
    std::string fields[3];
    for (std::string& field : fields) {
        std::size_t tab = 0;
        while (tab < rest.size() && rest[tab] != '\t') {
            ++tab;
        }
        if (tab < rest.size()) {
            field = rest.substr(0, tab);
            rest = rest.substr(tab + 1);
        }
    }
    return {fields[0], fields[1], fields[2], rest};
}

bool Inside(std::string_view part, std::string_view whole) {
    if (part.empty()) {
        return true;
    }
    const auto* begin = whole.data();
    const auto* end = whole.data() + whole.size();
    return part.data() >= begin && part.data() + part.size() <= end;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view row = AsText(data, size);
    const TRowFields fields = SplitRow(row);
    Require(fields == ReferenceSplit(row), "fields follow the three TAB searches");

    const auto noTab = [](const std::string& s) { return s.find('\t') == std::string::npos; };
    Require(noTab(fields.Place) && noTab(fields.Cap) && noTab(fields.Prov),
            "Place, Cap and Prov hold no TAB");

    std::size_t tabs = 0;
    for (const char c : row) {
        tabs += c == '\t' ? 1 : 0;
    }
    if (tabs >= 3) {
        const std::string joined =
            fields.Place + '\t' + fields.Cap + '\t' + fields.Prov + '\t' + fields.Extra;
        Require(joined == row, "fields joined with TABs give back the row");
    } else {
        // Fewer TABs: the pieces stay in order, the last in Extra, nothing shifted or lost.
        Require(fields.Place.size() + fields.Cap.size() + fields.Prov.size() + fields.Extra.size() +
                        tabs ==
                    row.size(),
                "a short row loses no byte");
        Require(row.ends_with(fields.Extra), "the last piece is Extra");
    }

    const RowFieldViews views = SplitRowView(row);
    Require(views.Place == fields.Place && views.Cap == fields.Cap && views.Prov == fields.Prov &&
                views.Extra == fields.Extra,
            "views agree with the copies");
    Require(Inside(views.Place, row) && Inside(views.Cap, row) && Inside(views.Prov, row) &&
                Inside(views.Extra, row),
            "views point into the row");
    return 0;
}
