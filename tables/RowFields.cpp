#include "RowFields.h"

namespace {
// A field runs up to the next TAB; without one the field is empty and nothing is consumed, so a
// short row never shifts its pieces into the next field.
std::string_view TakeField(std::string_view& rest) {
    const auto tab = rest.find('\t');
    if (tab == std::string_view::npos) {
        return {};
    }
    const std::string_view field = rest.substr(0, tab);
    rest.remove_prefix(tab + 1);
    return field;
}
} // namespace

RowFieldViews SplitRowView(std::string_view row) {
    RowFieldViews f;
    f.Place = TakeField(row);
    f.Cap = TakeField(row);
    f.Prov = TakeField(row);
    f.Extra = row;
    return f;
}

std::string_view CapView(std::string_view row) {
    TakeField(row);
    return TakeField(row);
}

RowColumnViews InColumnOrder(const RowFieldViews& fields) {
    return {fields.Place, fields.Cap, fields.Prov, fields.Extra};
}

TRowFields SplitRow(std::string_view row) {
    const RowFieldViews v = SplitRowView(row);
    return {std::string(v.Place), std::string(v.Cap), std::string(v.Prov), std::string(v.Extra)};
}
