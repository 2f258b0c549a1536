#pragma once

// The comuni of today with every CAP of each (comuni-cap.txt), found by any name a list may give
// them (comuni-nomi.txt and the catalogue): the official name, the name in the second language,
// both joined ("Merano/Meran", "MERANO * MERAN"), a former name of a renamed comune or of one
// merged into it, a catalogue city's other name, a common short form; by the same names written
// more loosely (saints cut short, J for I, German letters written out: MOELTEN for MÖLTEN), by
// the halves of a name in two languages that lists join ("LANA * LANA", "SALORNO * SALURN", the
// second half cut short), and by a long name cut short; and by the name of a locality inside it
// (comuni-localita.txt), which brings the locality's own CAPs. Among several places of one name
// the row's province chooses, then its CAP, then today's names of comuni over former ones and
// localities.

#include "KeyIndex.h"
#include "LocalityCaps.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ComuneIndex {
public:
    // What a lookup reads is held in the entry itself (short texts inside it, 16 bytes that
    // never straddle a cache line), so that a random row touches few cache lines.
    struct alignas(16) Comune {
        // The province, then the generic code of a catalogue city or else the first CAP: here
        // when both fit, else in the index's texts at the offset held here.
        char Texts[8] = {};
        std::uint8_t ProvLength = 0;
        std::uint8_t CapLength = 0;
        std::uint16_t CapCount = 0; // its CAPs, the generic code of a catalogue city not counted
        std::int32_t City = -1;     // its number among the cities with street tables, or -1
    };

    // Reads the tables' bytes: the comuni, their other names, the localities inside them.
    ComuneIndex(std::string_view comuniCap, std::string_view comuniNomi,
                std::string_view localities = {});

    struct Choice {
        const Comune* Found = nullptr; // the comune, or nothing
        bool Ambiguous = false;        // several comuni and nothing to choose between them
        // Where the name is a locality's inside the comune: its own CAPs, five digits each, one
        // blank between two (LocalityCaps::Hold finds one); else empty.
        std::string_view PlaceCaps = {};
        // The name alone chose, whatever the province and CAP: its places are of one comune.
        bool ByNameAlone = false;
        // The name and province chose, whatever the CAP.
        bool CapUnused = false;
    };
    // The comune a row names: its name and province as written (cp1252, either may be empty) and
    // its CAP as five digits (empty for none). key is scratch kept by the caller.
    Choice Choose(std::string_view name, std::string_view province, std::string_view cap,
                  std::string& key) const;

    std::string_view ProvOf(const Comune& c) const { return {TextsOf(c), c.ProvLength}; }
    std::string_view CapOf(const Comune& c) const {
        return {TextsOf(c) + c.ProvLength, c.CapLength};
    }
    // Whether a CAP of five digits is one of the comune's.
    bool HasCap(const Comune& c, std::string_view cap) const;
    // The CAPs of a locality of that name inside the comune (as Choice::PlaceCaps), or empty
    // when the comune has no locality of that name. key is scratch kept by the caller.
    std::string_view PlaceCapsIn(std::string_view name, const Comune& c, std::string& key) const;
    // The localities inside the comune that have a CAP of five digits, by their names' numbers:
    // empty where none has it.
    std::span<const std::uint32_t> PlacesWithCap(const Comune& c, std::string_view cap) const;
    // A name's text as its table writes it.
    std::string_view NameText(std::uint32_t name) const {
        return std::string_view(m_nameTexts).substr(m_names[name].Text, m_names[name].TextLength);
    }
    // The generic code a comune with postal zones had before them (41100 for Modena's 41121 to
    // 41126, 47900 for Rimini's 47921 to 47924), for one that is no catalogue city; else empty.
    std::string_view FormerGenericOf(const Comune& c) const {
        return c.City < 0 && c.CapCount > 1 ? CapOf(c) : std::string_view();
    }

    // The table files of each city, by its number.
    const std::vector<std::vector<std::string_view>>& CityFiles() const { return m_cityFiles; }

private:
    enum class NameKind : std::uint8_t { Today, Former, Locality };
    struct Name {
        std::uint32_t Comune = 0;
        char Prov[2] = {};
        NameKind Kind = NameKind::Today;
        std::uint32_t Text = 0; // where the name lies in m_nameTexts
        std::uint32_t TextLength = 0;
    };

    const char* TextsOf(const Comune& c) const {
        if (c.ProvLength + c.CapLength <= sizeof c.Texts) {
            return c.Texts;
        }
        std::uint32_t offset = 0;
        std::memcpy(&offset, c.Texts, sizeof offset);
        return m_texts.data() + offset;
    }
    // The reading of the tables, in the order their names are added: the comuni with their
    // CAPs, the catalogue's cities, the other names, today's two names joined.
    struct Loading;
    void AddComuni(std::string_view comuniCap, Loading& loading);
    void AddCities(const Loading& loading);
    void AddOtherNames(std::string_view comuniNomi, Loading& loading);
    void AddJoinedNames(const Loading& loading);
    // Both texts cut to 255 bytes.
    void SetTexts(Comune& c, std::string_view prov, std::string_view cap);
    void AddName(std::string_view text, std::uint32_t comune, std::string_view prov, NameKind kind);
    // The same, for a text whose name key is made already.
    void AddKeyedName(std::string_view key, std::string_view text, std::uint32_t comune,
                      std::string_view prov, NameKind kind);
    // The names whose key begins with key, when key is long enough to stand for one name.
    void NamesWithPrefix(std::string_view key, std::vector<std::uint32_t>& names) const;
    // What names that still stand for several comuni after province and CAP make of the row: a
    // name found as written is ambiguous; a name only begun (cut short) is taken for unknown,
    // since the rest could have named any of them.
    enum class IfSeveral { Ambiguous, Unknown };
    Choice ChooseAmong(std::span<const std::uint32_t> names, std::string_view provinceText,
                       std::string_view cap, IfSeveral ifSeveral) const;
    // The choice of a comune among names: with the CAPs of the first of them that is a locality
    // of that comune.
    Choice Chosen(std::span<const std::uint32_t> names, std::uint32_t comune) const;
    // The localities of comuni-localita.txt, as names of their comune (byCode: comuni by ISTAT
    // code).
    void AddPlaces(std::string_view localities, const ViewKeyMap<std::uint32_t>& byCode);
    // The names a name written loosely has, added to names.
    void LooseNames(std::string_view name, std::vector<std::uint32_t>& names) const;
    // The comune of a name written with its little words left out or written otherwise: the one
    // of the row's province (or the only one) whose name has the same words besides them.
    Choice ChooseByBareName(std::string_view name, std::string_view province) const;
    // The comune of a name written in two languages, by its halves.
    Choice ChooseByHalves(std::string_view first, std::string_view second,
                          std::string_view province, std::string_view cap) const;

    std::vector<Comune> m_comuni;
    std::string m_texts;
    std::vector<std::uint32_t> m_caps;      // every comune's CAPs by number, ascending per comune
    std::vector<std::uint32_t> m_capsBegin; // where each comune's CAPs start, and the end
    std::vector<Name> m_names;
    std::vector<std::uint32_t> m_nameComune; // each name's comune alone, for the common case
    // Marks a locality's name in m_nameComune, so that the common case reads nothing more.
    static constexpr std::uint32_t PlaceBit = std::uint32_t{1} << 31;
    LocalityCaps m_localityCaps; // each locality name's own CAPs
    // Each comune's localities by their CAPs: for comune c, the CAPs from m_placeCapsBegin[c] up
    // to the next comune's, ascending, beside the locality's name.
    std::vector<std::uint32_t> m_placeCaps;
    std::vector<std::uint32_t> m_placeNames;
    std::vector<std::uint32_t> m_placeCapsBegin;
    // Indexes the names by their loose keys and sorts every key, when first needed: most lists
    // write every comune as the register does and never need them, so the checker starts
    // without their cost. A lookup stays const to its callers; the index is not shared between
    // threads (each check builds its own).
    void MakeLooseKeys() const;

    std::string m_nameTexts;
    KeyIndex m_exact;         // name key to names
    mutable KeyIndex m_loose; // loose key to names, where it differs from the name key
    mutable KeyIndex m_bare;  // every name's key without its little words
    mutable bool m_looseReady = false;
    // Every name key and loose key, sorted, for names cut short: the keys lie in one string.
    struct SortedKey {
        std::uint32_t Offset;
        std::uint32_t Length;
        std::uint32_t Name;
    };
    std::string_view SortedText(const SortedKey& k) const {
        return std::string_view(m_sortedTexts).substr(k.Offset, k.Length);
    }
    mutable std::vector<SortedKey> m_sorted;
    mutable std::string m_sortedTexts;
    std::vector<std::vector<std::string_view>> m_cityFiles;
};
