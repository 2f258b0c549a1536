#include "StreetWords.h"

#include "names/NameKey.h"
#include "names/StreetNames.h"
#include "text/Blanks.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Stands after S in the key of a saint's title, so that "S.ANNA" never meets a surname SANNA.
constexpr char SaintMark = '.';

// In "V.CAVOUR", written without a blank, the abbreviation is a word of its own: where the
// first word splits, or npos.
std::size_t AbbreviationSplit(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsWordSeparator(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < text.size() && !IsWordSeparator(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    // Only a first word with a dot inside can hold a short form and more.
    if (end - begin > 16 || text.substr(begin, end - begin).find('.') == std::string_view::npos) {
        return std::string_view::npos;
    }
    char word[16];
    for (std::size_t i = begin; i < end; ++i) {
        word[i - begin] = static_cast<char>(PlainUpperCp1252(static_cast<unsigned char>(text[i])));
    }
    const std::string_view first(word, end - begin);
    if (AbbreviatedDesignation(first)) {
        return std::string_view::npos;
    }
    for (std::size_t dot = first.find('.'); dot != std::string_view::npos && dot + 1 < first.size();
         dot = first.find('.', dot + 1)) {
        if (AbbreviatedDesignation(first.substr(0, dot + 1))) {
            return begin + dot + 1;
        }
    }
    return std::string_view::npos;
}

// What Read does with each cp1252 byte, looked up once per byte.
struct alignas(4) ByteClass {
    unsigned char Key = 0;   // its key byte, or 0 when it is not a letter or digit
    unsigned char Upper = 0; // the byte as it stands in a word
    unsigned char Kind = 0;  // one of the kinds below
    unsigned char Unused = 0;
};
enum : unsigned char { WordByte, Blank, Comma, Apostrophe };

const std::array<ByteClass, 256>& ByteClasses() {
    static const std::array<ByteClass, 256> table = [] {
        std::array<ByteClass, 256> t{};
        const auto& keys = NameKeyTable();
        for (std::size_t i = 0; i < t.size(); ++i) {
            const unsigned char c = PlainApostrophe(static_cast<unsigned char>(i));
            ByteClass& b = t[i];
            b.Key = keys[c];
            b.Upper = b.Key != 0 ? b.Key : PlainUpperCp1252(c);
            b.Kind = c == ',' || c == ';' ? Comma
                     : IsWordSeparator(c) ? Blank
                     : c == '\''          ? Apostrophe
                                          : WordByte;
        }
        return t;
    }();
    return table;
}

// Room past the end of the buffers, for the eight bytes written at once.
constexpr std::size_t WordSlack = 8;

// The number of plain ASCII letters that begin the eight bytes at p (little-endian order), and
// the bytes in upper case: most of a street's bytes, taken a word at a time.
std::size_t LeadingLetters(const char* p, std::uint64_t& upper) {
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t Highs = Ones * 0x80;
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    const std::uint64_t folded = (w | Ones * 0x20) & Ones * 0x7F;
    const std::uint64_t fromA = folded + Ones * (0x80 - 'a');
    const std::uint64_t aboveZ = folded + Ones * (0x80 - 'z' - 1);
    const std::uint64_t letters = fromA & ~aboveZ & ~w & Highs;
    upper = w & ~(letters >> 2); // 0x80 >> 2 is the 0x20 between the cases
    return static_cast<std::size_t>(std::countr_zero(~letters & Highs)) / 8;
}

} // namespace

void StreetWords::Read(std::string_view text) {
    m_words.clear();
    // Both buffers are only grown: a word is written through a pointer, and the spans say where
    // each lies, so that a row costs no allocation and no bounds check per byte.
    if (m_text.size() < text.size() + WordSlack) {
        m_text.resize(text.size() + WordSlack);
    }
    // A saint's word may take a byte more as a key than as text ("S" becomes "S.").
    if (m_keys.size() < 2 * text.size() + LongestAbbreviatedDesignation() + WordSlack) {
        m_keys.resize(2 * text.size() + LongestAbbreviatedDesignation() + WordSlack);
    }
    char* const out = m_text.data();
    char* const keyOut = m_keys.data();
    std::uint32_t textEnd = 0;
    std::uint32_t keyEnd = 0;
    Span current{0, 0, 0, 0, false};
    bool comma = false;
    const auto finish = [&] {
        current.WordEnd = textEnd;
        current.KeyEnd = keyEnd;
        if (current.KeyEnd > current.KeyBegin) {
            current.AfterComma = comma;
            comma = false;
            m_words.push_back(current);
            const std::string_view word(out + current.WordBegin,
                                        current.WordEnd - current.WordBegin);
            const std::string_view key(keyOut + current.KeyBegin,
                                       current.KeyEnd - current.KeyBegin);
            if (m_words.size() == 1) {
                // The first word may be a kind written short: its key is the kind's.
                if (const auto kind = AbbreviatedDesignation(word)) {
                    std::copy(kind->begin(), kind->end(), keyOut + current.KeyBegin);
                    keyEnd = current.KeyBegin + static_cast<std::uint32_t>(kind->size());
                    m_words.back().KeyEnd = keyEnd;
                }
            }
            if (key.size() <= 5 && key[0] == 'S' && IsSaintKey(key)) {
                // San, Santo, Santa, Sant' and S. are one title: tables and lists write any.
                keyOut[current.KeyBegin + 1] = SaintMark;
                keyEnd = current.KeyBegin + 2;
                m_words.back().KeyEnd = keyEnd;
            }
        } else {
            textEnd = current.WordBegin;
        }
        current.WordBegin = textEnd;
        current.KeyBegin = keyEnd;
    };
    const auto& classes = ByteClasses();
    const std::size_t size = text.size();
    std::size_t split = AbbreviationSplit(text);
    std::size_t i = 0;
    for (;;) {
        if (split == std::string_view::npos && i + 2 < size && (text[i] == 'S' || text[i] == 's') &&
            text[i + 1] == '.' && NameKeyByte(text[i + 2]) != 0) {
            split = i + 2; // "S.ISAIA": the saint's title is a word of its own
        }
        // The bytes of a word, up to the split, in a loop of its own whose counters stay in
        // registers: the byte stores could otherwise alias the ones finish shares.
        const std::size_t stop = split < size ? split : size;
        std::uint32_t t = textEnd;
        std::uint32_t k = keyEnd;
        while (i < stop) {
            if constexpr (std::endian::native == std::endian::little) {
                if (stop - i >= 8) {
                    // Letters are their own keys in upper case.
                    std::uint64_t upper;
                    const std::size_t n = LeadingLetters(text.data() + i, upper);
                    if (n > 0) {
                        std::memcpy(out + t, &upper, sizeof upper);
                        std::memcpy(keyOut + k, &upper, sizeof upper);
                        t += static_cast<std::uint32_t>(n);
                        k += static_cast<std::uint32_t>(n);
                        i += n;
                        continue;
                    }
                }
            }
            const ByteClass b = classes[static_cast<unsigned char>(text[i])];
            if (b.Kind != WordByte) {
                break;
            }
            out[t++] = static_cast<char>(b.Upper);
            keyOut[k] = static_cast<char>(b.Key);
            k += b.Key != 0 ? 1 : 0;
            ++i;
        }
        textEnd = t;
        keyEnd = k;
        if (i == split) {
            finish();
            split = std::string_view::npos;
            continue;
        }
        if (i == size) {
            break;
        }
        const unsigned char kind = classes[static_cast<unsigned char>(text[i])].Kind;
        ++i;
        if (kind == Apostrophe) {
            out[textEnd++] = '\'';
            finish();
            continue;
        }
        finish();
        comma = comma || kind == Comma;
    }
    finish();
}
