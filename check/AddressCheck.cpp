#include "AddressCheck.h"

#include "names/NameKey.h"
#include "text/Blanks.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::array<std::string_view, OutcomeCount> OutcomeTexts = {"ok",
                                                                     "completato",
                                                                     "diverso",
                                                                     "cap del comune",
                                                                     "via richiesta",
                                                                     "via non trovata",
                                                                     "comune sconosciuto",
                                                                     "ambiguo"};

// A CAP as written in a list, for comparing: blanks trimmed, and the leading zeros that a
// spreadsheet drops from "00184" put back.
std::string NormalCap(std::string_view cap) {
    cap = TrimBlanks(cap);
    std::string text(cap);
    if (!text.empty() && text.size() < 5 && AllDigits(text)) {
        text.insert(0, 5 - text.size(), '0');
    }
    return text;
}

ComuneIndex ReadComuni(const TableSource& tables) {
    const std::optional<std::string> caps = tables(ComuniCapTable);
    if (!caps) {
        throw CheckError("no table " + std::string(ComuniCapTable) + " beside the program",
                         CheckFailure::NoTables);
    }
    // Without the other names, comuni are still found by today's official names.
    const std::optional<std::string> names = tables(ComuniNamesTable);
    return ComuneIndex(*caps, names.value_or(std::string()));
}
} // namespace

std::string_view OutcomeText(Outcome outcome) {
    return OutcomeTexts[static_cast<std::size_t>(outcome)];
}

AddressChecker::AddressChecker(TableSource tables)
    : m_tables(std::move(tables)), m_comuni(ReadComuni(m_tables)),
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
            char code[2] = {};
            if (!ProvinceKey(inside, code).empty()) {
                if (TrimBlanks(province).empty()) {
                    province = inside;
                }
                comuneText = comuneText.substr(0, open);
            }
        }
    }
    m_given = NormalCap(address.Cap);
    const std::string_view given = m_given;
    CheckResult result;
    const ComuneIndex::Choice choice = m_comuni.Choose(comuneText, province, given, m_key);
    if (choice.Found == nullptr) {
        result.Result = choice.Ambiguous ? Outcome::Ambiguous : Outcome::UnknownComune;
        return result;
    }
    const ComuneIndex::Comune& comune = *choice.Found;
    result.Prov = m_comuni.ProvOf(comune);

    // The CAP the address has, when a street table or a single CAP tells it.
    std::string_view cap;
    bool streetNotFound = false;
    if (comune.City >= 0) {
        CityStreets& city = Streets(comune.City);
        if (!city.Empty() && !TrimBlanks(address.Street).empty()) {
            switch (city.Place(address.Street, address.Number, m_kinds, m_words, m_cuts, cap)) {
            case CityStreets::Placement::NotFound:
                streetNotFound = true;
                break;
            case CityStreets::Placement::Ambiguous:
                // Several streets fit: a row's own CAP is still judged against the comune's.
                if (given.empty()) {
                    result.Result = Outcome::Ambiguous;
                    return result;
                }
                break;
            case CityStreets::Placement::NotPlaced:
            case CityStreets::Placement::Placed:
                break;
            }
        }
    } else if (comune.CapCount == 1) {
        cap = m_comuni.CapOf(comune);
    }
    if (!cap.empty()) {
        result.Cap = cap;
        result.Result = given.empty()  ? Outcome::Completed
                        : given == cap ? Outcome::Ok
                                       : Outcome::Different;
        return result;
    }
    // A comune of several CAPs whose street does not tell which: the row's CAP is judged against
    // all of the comune's; without one, or with only a city's generic code, the street is needed.
    const std::string_view generic = comune.City >= 0 ? m_comuni.CapOf(comune) : std::string_view();
    if (given.empty() || given == generic) {
        result.Cap = generic;
        result.Result = streetNotFound ? Outcome::StreetNotFound : Outcome::StreetNeeded;
    } else if (m_comuni.HasCap(comune, given)) {
        result.Cap = given;
        result.Result = Outcome::ComuneCap;
    } else {
        result.Cap = generic;
        result.Result = Outcome::Different;
    }
    return result;
}
