/*
 * Turns the name of a city into what an import needs to know about it: province, CAPs, accepted
 * names, caption and file name. FindImportCity reads two tables into row stores and looks the name
 * up in the catalogue first, then among the comuni. Both ways end at one row of the comuni table,
 * from which the rest is built. The rows are views into the stores, so the stores have to outlive
 * them. The CAPs and name keys are left sorted because HasCap and IsNamed use binary search.
 */
#include "ImportCity.h"

#include "StreetImport.h"

#include "names/ComuneNames.h"
#include "names/NameKey.h"
#include "tables/Catalogue.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"
#include "text/Blanks.h"
#include "text/Cp1252.h"
#include "text/Encoding.h"

#include <algorithm>
#include <optional>

namespace {
// The fields stand in the order of the table's columns, since RowsOf fills them by position;
// moving one would silently mix up the data.
struct Comune {
    std::string_view Name;
    std::string_view Caps;
    std::string_view Prov;
    std::string_view Istat;
};

// Another name of a comune (comuni-nomi.txt): the province is the name's own, the kind
// "lingua", "precedente" or "fusione".
struct OtherName {
    std::string_view Name;
    // The code is the second column here but the last in Comune, so the two structs cannot share a
    // layout.
    std::string_view Istat;
    std::string_view Prov;
    std::string_view Kind;
};

// Each table's rows, their four fields trimmed, in their own order.
template <class Row> std::vector<Row> RowsOf(const RowStore& store) {
    // The views stay valid only while the store lives and is not loaded again.
    std::vector<Row> rows;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const RowFieldViews f = SplitRowView(store.Row(i));
        rows.push_back(
            {TrimBlanks(f.Place), TrimBlanks(f.Cap), TrimBlanks(f.Prov), TrimBlanks(f.Extra)});
    }
    return rows;
}

std::string Described(const Comune& c) {
    return Cp1252ToUtf8(c.Name) + " (" + std::string(c.Prov) + ")";
}

// The row of the catalogue city's comune.
const Comune* CatalogueComune(const TableEntry& entry, const std::vector<Comune>& comuni) {
    // The province must match exactly, while the names are compared by key. The result points into
    // comuni, so that vector must not change while it is in use.
    const std::string key = NameKey(entry.Comune);
    for (const Comune& c : comuni) {
        if (c.Prov == entry.Province && NameKey(c.Name) == key) {
            return &c;
        }
    }
    return nullptr;
}

// The comuni a name (cp1252) stands for: by today's official name, else by another name, in
// the province given when one is.
std::vector<const Comune*> ComuniNamed(std::string_view name, std::string_view province,
                                       const std::vector<Comune>& comuni,
                                       const std::vector<OtherName>& others) {
    const std::string key = NameKey(name);
    std::vector<const Comune*> found;
    for (const Comune& c : comuni) {
        if (NameKey(c.Name) == key && (province.empty() || c.Prov == province)) {
            found.push_back(&c);
        }
    }
    // A match by official name hides any by another name. An empty key stops here too, or it would
    // equal the key of every other name whose key is empty.
    if (!found.empty() || key.empty()) {
        return found;
    }
    for (const OtherName& other : others) {
        if (NameKey(other.Name) != key) {
            continue;
        }
        for (const Comune& c : comuni) {
            // The name's own province counts as well as the comune's: a name listed under NO for a
            // comune now in VB is found with either. The search in found keeps a comune with two
            // matching names from appearing twice, which the caller would take for an ambiguous
            // name.
            if (c.Istat == other.Istat &&
                (province.empty() || c.Prov == province || other.Prov == province) &&
                std::find(found.begin(), found.end(), &c) == found.end()) {
                found.push_back(&c);
            }
        }
    }
    return found;
}
} // namespace

bool ImportCity::HasCap(std::string_view cap) const {
    return std::binary_search(Caps.begin(), Caps.end(), cap);
}

bool ImportCity::IsNamed(std::string_view name) const {
    return std::binary_search(NameKeys.begin(), NameKeys.end(), NameKey(name));
}

ImportCity FindImportCity(std::string_view name, std::string_view comuniCap,
                          std::string_view comuniNomi) {
    RowStore capStore;
    capStore.LoadFromBytes(comuniCap);
    RowStore nameStore;
    nameStore.LoadFromBytes(comuniNomi);
    const std::vector<Comune> comuni = RowsOf<Comune>(capStore);
    const std::vector<OtherName> others = RowsOf<OtherName>(nameStore);

    ImportCity city;
    const Comune* comune = nullptr;
    std::optional<TableEntry> entry;
    if (const std::optional<int> index = FindCatalogueCity(name)) {
        entry = TableCatalogue(*index);
        comune = CatalogueComune(*entry, comuni);
        // Without its row there would be no CAPs to import with, so a catalogue city missing from
        // the list is an error too.
        if (comune == nullptr) {
            throw ImportError("the list of comuni (comuni-cap.txt) has no " +
                              std::string(entry->Comune) + " (" + std::string(entry->Province) +
                              ")");
        }
    } else {
        std::string scratch;
        std::string_view text = TrimBlanks(FieldAsCp1252(name, scratch));
        // "Samone (TO)": the province in brackets chooses among comuni of one name.
        std::string_view province;
        char code[2];
        // For "Samone (TO)" open is 7, ProvinceKey gets "(TO)" and the text shrinks to "Samone".
        // Brackets that give no province stay part of the name.
        if (text.ends_with(')') && text.find('(') != std::string_view::npos) {
            const std::size_t open = text.rfind('(');
            province = ProvinceKey(text.substr(open), code);
            if (!province.empty()) {
                text = TrimBlanks(text.substr(0, open));
            }
        }
        const std::vector<const Comune*> found = ComuniNamed(text, province, comuni, others);
        const std::string shown(name);
        if (found.empty()) {
            throw ImportError("no comune is named \"" + shown +
                              "\" in the list of comuni (comuni-cap.txt); the catalogue's cities "
                              "are " +
                              CityCaptions());
        }
        if (found.size() > 1) {
            std::string which;
            for (const Comune* c : found) {
                which += (which.empty() ? "" : ", ") + Described(*c);
            }
            throw ImportError("several comuni are named \"" + shown + "\": " + which +
                              "; give the province in brackets, as \"" +
                              Cp1252ToUtf8(found[0]->Name) + " (" + std::string(found[0]->Prov) +
                              ")\"");
        }
        comune = found[0];
        // A catalogue city's comune, named by its official name, is that city.
        const std::string key = NameKey(comune->Name);
        // A comune reached by typing one of its other names also gets its catalogue entry here,
        // and so the same caption and file name. The loop stops at the first match.
        for (int i = 1; i < TableCount && !entry; ++i) {
            const TableEntry e = *TableCatalogue(i);
            if (e.Province == comune->Prov && NameKey(e.Comune) == key) {
                entry = e;
            }
        }
    }

    city.Province = comune->Prov;
    // "10010 10015" gives 10010, then 10015, where no blank is left and caps becomes empty, ending
    // the loop. Doubled blanks yield empty pieces, which the length test drops.
    for (std::string_view caps = comune->Caps; !caps.empty();) {
        const std::size_t blank = caps.find(' ');
        const std::string_view cap = caps.substr(0, blank);
        caps = blank == std::string_view::npos ? std::string_view() : caps.substr(blank + 1);
        if (cap.size() == 5 && AllDigits(cap)) {
            city.Caps.emplace_back(cap);
        }
    }
    if (city.Caps.empty()) {
        throw ImportError("the list of comuni (comuni-cap.txt) gives no CAP for " +
                          Described(*comune));
    }
    // Sorting comes first because unique removes only neighbouring duplicates.
    std::sort(city.Caps.begin(), city.Caps.end());
    city.Caps.erase(std::unique(city.Caps.begin(), city.Caps.end()), city.Caps.end());

    // Its names: today's, with those in the second language joined to it either way round; the
    // catalogue's other names for it; its former names and those of comuni merged into it; the
    // short forms people use.
    const std::string officialKey = NameKey(comune->Name);
    std::vector<std::string_view> todays{comune->Name};
    city.NameKeys.push_back(officialKey);
    for (const OtherName& other : others) {
        // The test for an empty code keeps a comune without one from collecting the names of all
        // rows that lack it.
        if (other.Istat == comune->Istat && !comune->Istat.empty()) {
            city.NameKeys.push_back(NameKey(other.Name));
            if (other.Kind == "lingua") {
                todays.push_back(other.Name);
            }
        }
    }
    for (const std::string_view a : todays) {
        for (const std::string_view b : todays) {
            // Comparing addresses skips pairing an entry with itself. Two names give two joined
            // keys, a+b and b+a; three give six.
            if (a.data() != b.data()) {
                city.NameKeys.push_back(NameKey(a) + NameKey(b));
            }
        }
    }
    // This pass is separate from the search for entry, which keeps one match at most: here every
    // matching catalogue entry adds its aliases.
    for (int i = 1; i < TableCount; ++i) {
        const TableEntry e = *TableCatalogue(i);
        if (e.Province == comune->Prov && NameKey(e.Comune) == officialKey) {
            for (const std::string_view alias : e.Aliases) {
                city.NameKeys.push_back(NameKey(alias));
            }
        }
    }
    // Only the name is compared, so comuni of one name in different provinces share a short form.
    for (const ComuneShortForm& form : ComuneShortForms()) {
        if (NameKey(form.Comune) == officialKey) {
            city.NameKeys.push_back(NameKey(form.Name));
        }
    }
    std::sort(city.NameKeys.begin(), city.NameKeys.end());
    city.NameKeys.erase(std::unique(city.NameKeys.begin(), city.NameKeys.end()),
                        city.NameKeys.end());

    if (entry) {
        city.Caption = entry->Caption;
        city.FileName = entry->FileName;
    } else {
        city.Caption = Cp1252ToUtf8(comune->Name);
        const std::string own = ComuneTableFileName(comune->Name, comune->Prov, false);
        // File names are compared rather than comune names, since two different names could still
        // give one file name. The address test works because comune points into comuni.
        const bool shared = std::any_of(comuni.begin(), comuni.end(), [&](const Comune& c) {
            return &c != comune && ComuneTableFileName(c.Name, c.Prov, false) == own;
        });
        city.FileName = ComuneTableFileName(comune->Name, comune->Prov, shared);
    }
    return city;
}
