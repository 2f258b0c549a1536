#include "ComuneIndex.h"

#include "names/ComuneNames.h"
#include "names/NameKey.h"
#include "tables/Catalogue.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"
#include "text/Blanks.h"

#include <algorithm>

ComuneIndex::ComuneIndex(std::string_view localita) {
    RowStore rows;
    rows.LoadFromBytes(localita);
    ViewKeyMap<std::vector<std::uint32_t>> byName;
    std::vector<std::vector<std::string_view>> caps;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const RowFieldViews f = SplitRowView(rows.Row(i));
        const std::string_view cap = TrimBlanks(f.Cap);
        std::string key = NameKey(f.Place);
        if (key.empty() || cap.empty()) {
            continue;
        }
        std::vector<std::uint32_t>& same = byName[std::move(key)];
        const auto comune = std::find_if(same.begin(), same.end(), [&](std::uint32_t c) {
            return ProvOf(m_comuni[c]) == TrimBlanks(f.Prov);
        });
        if (comune == same.end()) {
            same.push_back(static_cast<std::uint32_t>(m_comuni.size()));
            Comune& added = m_comuni.emplace_back();
            SetTexts(added, TrimBlanks(f.Prov), cap);
            added.CapCount = 1;
            caps.push_back({cap});
        } else if (std::find(caps[*comune].begin(), caps[*comune].end(), cap) ==
                   caps[*comune].end()) {
            caps[*comune].push_back(cap);
            if (m_comuni[*comune].CapCount < 0xFFFF) {
                ++m_comuni[*comune].CapCount;
            }
        }
    }
    for (int index = 1; index < TableCount; ++index) {
        const TableEntry entry = *TableCatalogue(index);
        const auto same = byName.find(NameKey(entry.Comune));
        if (same == byName.end()) {
            continue;
        }
        for (const std::uint32_t c : same->second) {
            Comune& comune = m_comuni[c];
            if (ProvOf(comune) != entry.Province) {
                continue;
            }
            if (comune.City < 0) {
                comune.City = static_cast<int>(m_cityFiles.size());
                m_cityFiles.emplace_back();
                // Its generic code: the one of the zoned city's CAPs that ends in 100.
                for (const std::string_view code : caps[c]) {
                    if (code.size() == 5 && code.substr(2) == "100") {
                        const std::string prov(ProvOf(comune));
                        SetTexts(comune, prov, code);
                    }
                }
            }
            m_cityFiles[static_cast<std::size_t>(comune.City)].push_back(entry.FileName);
        }
    }
    // Other names: of the catalogue's cities, and common short forms, each where no comune
    // has that name itself.
    ViewKeyMap<std::vector<std::uint32_t>> others;
    const auto addOther = [&](std::string_view name, std::string_view comune,
                              std::string_view province) {
        const auto target = byName.find(NameKey(comune));
        std::string key = NameKey(name);
        if (target == byName.end() || byName.count(key) != 0) {
            return;
        }
        for (const std::uint32_t c : target->second) {
            if (province.empty() || ProvOf(m_comuni[c]) == province) {
                others[key].push_back(c);
            }
        }
    };
    for (int index = 1; index < TableCount; ++index) {
        const TableEntry entry = *TableCatalogue(index);
        for (const std::string_view alias : entry.Aliases) {
            addOther(alias, entry.Comune, entry.Province);
        }
    }
    for (const ComuneShortForm& form : ComuneShortForms()) {
        addOther(form.Name, form.Comune, {});
    }
    byName.merge(others);
    for (const auto& [key, comuni] : byName) {
        for (const std::uint32_t c : comuni) {
            m_byName.Add(key, c);
        }
    }
    m_byName.Finish();
}

void ComuneIndex::SetTexts(Comune& c, std::string_view prov, std::string_view cap) {
    prov = prov.substr(0, 255);
    cap = cap.substr(0, 255);
    c.ProvLength = static_cast<std::uint8_t>(prov.size());
    c.CapLength = static_cast<std::uint8_t>(cap.size());
    if (prov.size() + cap.size() <= sizeof c.Texts) {
        std::copy(prov.begin(), prov.end(), c.Texts);
        std::copy(cap.begin(), cap.end(), c.Texts + prov.size());
        return;
    }
    const auto offset = static_cast<std::uint32_t>(m_texts.size());
    m_texts.append(prov).append(cap);
    std::memcpy(c.Texts, &offset, sizeof offset);
}
