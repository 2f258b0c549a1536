#include "AddressCheck.h"

#include "names/HouseNumbers.h"
#include "names/NameKey.h"
#include "names/PlaceNames.h"
#include "names/PostalCodes.h"
#include "text/Blanks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {
constexpr std::array<std::string_view, OutcomeCount> OutcomeTexts = {"ok",
                                                                     "completato",
                                                                     "diverso",
                                                                     "cap del comune",
                                                                     "via richiesta",
                                                                     "via non trovata",
                                                                     "comune sconosciuto",
                                                                     "ambiguo"};

ComuneIndex ReadComuni(const TableSource& tables) {
    const std::optional<std::string> caps = tables(ComuniCapTable);
    if (!caps) {
        throw CheckError("no table " + std::string(ComuniCapTable) + " beside the program",
                         CheckFailure::NoTables);
    }
    // Without the other names or the localities, comuni are still found by today's official
    // names.
    const std::optional<std::string> names = tables(ComuniNamesTable);
    const std::optional<std::string> places = tables(ComuniPlacesTable);
    return ComuneIndex(*caps, names.value_or(std::string()), places.value_or(std::string()));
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

namespace {
// Short texts compared and copied eight bytes at a time, without a call: a row does this for its
// comune's name, province and CAP.
bool SameShort(const char* kept, std::size_t length, std::string_view text) {
    if (length != text.size()) {
        return false;
    }
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, kept + i, sizeof a);
        std::memcpy(&b, text.data() + i, sizeof b);
        if (a != b) {
            return false;
        }
    }
    for (; i < length; ++i) {
        if (kept[i] != text[i]) {
            return false;
        }
    }
    return true;
}

void CopyShort(std::string_view text, char* into) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::memcpy(into + i, text.data() + i, 8);
    }
    for (; i < text.size(); ++i) {
        into[i] = text[i];
    }
}
} // namespace

ComuneIndex::Choice AddressChecker::ChooseComune(std::string_view name, std::string_view province,
                                                 std::string_view cap) {
    // The one chosen last first: a list grouped by comune finds it there.
    for (std::size_t n = 0; n < m_chosenCount; ++n) {
        const std::size_t i = (m_chosenLast + n) % ChosenKept;
        const Chosen& c = m_chosen[i];
        if (SameShort(c.Name, c.NameLength, name) &&
            (c.Choice.ByNameAlone ||
             (SameShort(c.Province, c.ProvinceLength, province) &&
              (c.Choice.CapUnused || SameShort(c.Cap, c.CapLength, cap))))) {
            m_chosenLast = i;
            return c.Choice;
        }
    }
    const ComuneIndex::Choice choice = m_comuni.Choose(name, province, cap, m_key);
    Chosen& c = m_chosen[m_chosenNext];
    if (name.size() > sizeof c.Name || province.size() > sizeof c.Province ||
        cap.size() > sizeof c.Cap) {
        return choice;
    }
    CopyShort(name, c.Name);
    CopyShort(province, c.Province);
    CopyShort(cap, c.Cap);
    c.NameLength = static_cast<std::uint8_t>(name.size());
    c.ProvinceLength = static_cast<std::uint8_t>(province.size());
    c.CapLength = static_cast<std::uint8_t>(cap.size());
    c.Choice = choice;
    m_chosenLast = m_chosenNext;
    m_chosenNext = (m_chosenNext + 1) % ChosenKept;
    m_chosenCount = std::max(m_chosenCount, m_chosenNext == 0 ? ChosenKept : m_chosenNext);
    return choice;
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
    // A CAP as a spreadsheet writes it is read as the CAP; a cell that holds none ("0", "-----",
    // "n.d.") as an empty one; any other text is kept, for comparing.
    if (!ReadCap(address.Cap, m_given)) {
        m_given = address.Cap.empty() || ziplo::HoldsNoCap(address.Cap) ? std::string_view()
                                                                        : TrimBlanks(address.Cap);
    }
    const std::string_view given = m_given;
    CheckResult result;
    ComuneIndex::Choice choice = ChooseComune(comuneText, province, given);
    // A locality of its own column: one inside the comune brings its CAPs; without a comune it
    // names the place itself.
    const std::string_view locality = TrimBlanks(address.Locality);
    if (!locality.empty() && choice.Found != nullptr) {
        const std::string_view caps = m_comuni.PlaceCapsIn(locality, *choice.Found, m_placeKey);
        choice.PlaceCaps = caps.empty() ? choice.PlaceCaps : caps;
    } else if (!locality.empty()) {
        const ComuneIndex::Choice byLocality =
            m_comuni.Choose(locality, province, given, m_placeKey);
        choice = byLocality.Found != nullptr || byLocality.Ambiguous ? byLocality : choice;
    }
    if (choice.Found == nullptr) {
        result.Result = choice.Ambiguous ? Outcome::Ambiguous : Outcome::UnknownComune;
        return result;
    }
    const ComuneIndex::Comune& comune = *choice.Found;
    const std::string_view place = choice.PlaceCaps;
    result.Prov = m_comuni.ProvOf(comune);

    // The CAP the address has, when a street table or a single CAP tells it.
    std::string_view cap;
    bool streetNotFound = false;
    bool placed = false; // by a street table
    if (comune.City >= 0) {
        CityStreets& city = Streets(comune.City);
        // "SNC" (no house number) is never part of the street's name.
        const std::string_view street = WithoutNoHouseNumber(address.Street);
        if (!city.Empty() && !TrimBlanks(street).empty()) {
            switch (city.Place(street, address.Number, m_kinds, m_words, m_cuts, cap)) {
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
            case CityStreets::Placement::Placed:
                placed = true;
                break;
            case CityStreets::Placement::NotPlaced:
                break;
            }
        }
    } else if (place.size() == 5) {
        cap = place;
    } else if (place.empty() && comune.CapCount == 1) {
        cap = m_comuni.CapOf(comune);
    }
    if (!cap.empty()) {
        result.Cap = cap;
        result.Result = given.empty()  ? Outcome::Completed
                        : given == cap ? Outcome::Ok
                                       : Outcome::Different;
        // A locality's own CAP is not its comune's only one: the comune's are right too.
        if (result.Result == Outcome::Different && cap == place && m_comuni.HasCap(comune, given)) {
            result.Cap = given;
            result.Result = Outcome::ComuneCap;
        } else if (result.Result == Outcome::Different && !placed) {
            JudgeLocalityCap(comune, given, address, result);
        }
        return result;
    }
    // A comune of several CAPs whose street does not tell which: the row's CAP is judged against
    // all of the comune's and its locality's; without one, or with only a city's generic code
    // (today's, or the one a comune with postal zones had before them), the street is needed.
    const std::string_view generic = comune.City >= 0 ? m_comuni.CapOf(comune) : std::string_view();
    const std::string_view former = m_comuni.FormerGenericOf(comune);
    if (given.empty() || given == generic || (!former.empty() && given == former)) {
        result.Cap = generic;
        result.Result = streetNotFound ? Outcome::StreetNotFound : Outcome::StreetNeeded;
    } else if (m_comuni.HasCap(comune, given) || LocalityCaps::Hold(place, given)) {
        result.Cap = given;
        result.Result = Outcome::ComuneCap;
    } else {
        result.Cap = generic;
        result.Result = Outcome::Different;
        JudgeLocalityCap(comune, given, address, result);
    }
    return result;
}

void AddressChecker::JudgeLocalityCap(const ComuneIndex::Comune& comune, std::string_view given,
                                      const Address& address, CheckResult& result) {
    // The CAP of a locality inside the comune is the comune's too: right for an address in that
    // locality, which the row names in its locality column or after "Loc.", "Fraz.", a dash or
    // a bracket in its address; else one of the comune's CAPs, the street not telling which.
    const std::span<const std::uint32_t> places = m_comuni.PlacesWithCap(comune, given);
    if (places.empty()) {
        return;
    }
    const std::string_view locality = TrimBlanks(address.Locality);
    const bool named = std::any_of(places.begin(), places.end(), [&](std::uint32_t name) {
        const std::string_view text = m_comuni.NameText(name);
        return (!locality.empty() && ziplo::IsPlaceName(locality, text)) ||
               ziplo::NamesPlace(address.Street, text);
    });
    if (named) {
        result.Cap = given;
        result.Result = Outcome::Ok;
    } else {
        result.Result = Outcome::ComuneCap;
    }
}
