#include "AddressCheck.h"

#include "names/NameKey.h"
#include "text/Blanks.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<std::string_view, OutcomeCount> OutcomeTexts = {
    "ok",     "completato", "diverso", "via richiesta", "via non trovata", "comune sconosciuto",
    "ambiguo"};

// A CAP as written in a list, for comparing: blanks trimmed, and the leading zeros that a
// spreadsheet drops from "00184" put back.
std::string NormalCap(std::string_view cap) {
    cap = TrimBlanks(cap);
    std::string text(cap);
    if (!text.empty() && text.size() < 5 &&
        std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c); })) {
        text.insert(0, 5 - text.size(), '0');
    }
    return text;
}

std::string ReadLocality(const TableSource& tables) {
    std::optional<std::string> bytes = tables("localita.txt");
    if (!bytes) {
        throw CheckError("no locality table localita.txt beside the program");
    }
    return std::move(*bytes);
}
} // namespace

std::string_view OutcomeText(Outcome outcome) {
    return OutcomeTexts[static_cast<std::size_t>(outcome)];
}

AddressChecker::AddressChecker(TableSource tables)
    : m_tables(std::move(tables)), m_comuni(ReadLocality(m_tables)),
      m_cities(m_comuni.CityFiles().size()) {
}

AddressChecker::~AddressChecker() = default;

CityStreets& AddressChecker::Streets(int city) {
    CityState& state = m_cities[static_cast<std::size_t>(city)];
    if (!state.Loaded) {
        state.Loaded = true;
        std::vector<std::string> tables;
        for (const std::string_view file : m_comuni.CityFiles()[static_cast<std::size_t>(city)]) {
            if (std::optional<std::string> bytes = m_tables(file)) {
                tables.push_back(std::move(*bytes));
            }
        }
        state.Streets.Load(std::move(tables), m_kinds);
    }
    return state.Streets;
}

CheckResult AddressChecker::Check(const Address& address) {
    std::string_view comuneText = TrimBlanks(address.Comune);
    std::string_view province = address.Province;
    // "Roma (RM)": a province written behind the name.
    if (!comuneText.empty() && comuneText.back() == ')') {
        const auto open = comuneText.rfind('(');
        if (open != std::string_view::npos) {
            const std::string_view inside =
                comuneText.substr(open + 1, comuneText.size() - open - 2);
            if (NameKey(inside).size() == 2) {
                if (TrimBlanks(province).empty()) {
                    province = inside;
                }
                comuneText = comuneText.substr(0, open);
            }
        }
    }
    m_key.clear();
    AppendNameKey(m_key, comuneText);
    const std::span<const std::uint32_t> same = m_comuni.Find(m_key);
    CheckResult result;
    if (same.empty()) {
        result.Result = Outcome::UnknownComune;
        return result;
    }
    const ComuneIndex::Comune* comune = nullptr;
    if (same.size() == 1) {
        comune = &m_comuni.At(same[0]);
    } else {
        m_prov.clear();
        AppendNameKey(m_prov, province);
        for (const std::uint32_t c : same) {
            if (!m_prov.empty() && m_comuni.ProvOf(m_comuni.At(c)) == m_prov) {
                comune = &m_comuni.At(c);
            }
        }
        if (comune == nullptr) {
            result.Result = Outcome::Ambiguous;
            return result;
        }
    }
    result.Prov = m_comuni.ProvOf(*comune);

    std::string_view cap;
    if (comune->City >= 0) {
        // A city of the catalogue: its generic code, unless its streets place the address.
        result.Cap = m_comuni.CapOf(*comune);
        CityStreets& city = Streets(comune->City);
        if (city.Empty() || TrimBlanks(address.Street).empty()) {
            result.Result = Outcome::StreetNeeded;
            return result;
        }
        switch (city.Place(address.Street, address.Number, m_kinds, m_words, m_cuts, cap)) {
        case CityStreets::Placement::NotFound:
            result.Result = Outcome::StreetNotFound;
            return result;
        case CityStreets::Placement::NotPlaced:
            result.Result = Outcome::StreetNeeded;
            return result;
        case CityStreets::Placement::Placed:
            break;
        }
    } else if (comune->CapCount == 1) {
        cap = m_comuni.CapOf(*comune);
    } else {
        result.Result = Outcome::StreetNeeded;
        return result;
    }
    result.Cap = cap;
    const std::string given = NormalCap(address.Cap);
    if (given.empty()) {
        result.Result = Outcome::Completed;
    } else if (given == cap) {
        result.Result = Outcome::Ok;
    } else {
        result.Result = Outcome::Different;
    }
    return result;
}
