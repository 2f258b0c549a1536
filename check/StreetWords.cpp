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

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

// Stands after S in the key of a saint's title, so that "S.ANNA" never meets a surname SANNA.
constexpr char SaintMark = '.';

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
            b.Upper = b.Key != 0 ? b.Key : c == '\'' ? '\'' : PlainUpperCp1252(c);
            b.Kind = c == ',' || c == ';' ? Comma
                     : IsWordSeparator(c) ? Blank
                     : c == '\''          ? Apostrophe
                                          : WordByte;
        }
        return t;
    }();
    return table;
}

// The plain ASCII letters taken at once, and the room past the end of the buffers for them.
#if defined(__SSE2__) || defined(_M_X64)
constexpr std::size_t LetterRun = 16;
#else
constexpr std::size_t LetterRun = 8;
#endif
constexpr std::size_t WordSlack = LetterRun;

// The number of plain ASCII letters that begin the LetterRun bytes at p; the bytes, letters in
// upper case, are written at out and at key. Letters are their own keys in upper case, and
// most of a street's bytes are letters, taken a word at a time.
std::size_t LeadingLetters(const char* p, char* out, char* key) {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // A letter folded to lower case and moved by 0x80 - 'a' is one of the 26 lowest signed bytes.
    const __m128i moved = _mm_add_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)),
                                       _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
    const __m128i letters = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + 26)));
    const __m128i upper = _mm_andnot_si128(_mm_and_si128(letters, _mm_set1_epi8(0x20)), bytes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), upper);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(key), upper);
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(letters));
    return static_cast<std::size_t>(std::countr_zero(~mask));
#else
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t Ones = 0x0101010101010101ULL;
        constexpr std::uint64_t Highs = Ones * 0x80;
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        const std::uint64_t folded = (w | Ones * 0x20) & Ones * 0x7F;
        const std::uint64_t fromA = folded + Ones * (0x80 - 'a');
        const std::uint64_t aboveZ = folded + Ones * (0x80 - 'z' - 1);
        const std::uint64_t letters = fromA & ~aboveZ & ~w & Highs;
        const std::uint64_t upper = w & ~(letters >> 2); // 0x80 >> 2: the 0x20 between the cases
        std::memcpy(out, &upper, sizeof upper);
        std::memcpy(key, &upper, sizeof upper);
        return static_cast<std::size_t>(std::countr_zero(~letters & Highs)) / 8;
    } else {
        std::size_t n = 0;
        while (n < LetterRun && ((p[n] | 0x20) >= 'a' && (p[n] | 0x20) <= 'z')) {
            out[n] = key[n] = static_cast<char>(p[n] & ~0x20);
            ++n;
        }
        return n;
    }
#endif
}

// Whether one of the sixteen bytes at p is a dot.
bool DotAmong16(const char* p) {
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    std::uint64_t a;
    std::uint64_t b;
    std::memcpy(&a, p, sizeof a);
    std::memcpy(&b, p + 8, sizeof b);
    a ^= Ones * '.';
    b ^= Ones * '.';
    return ((((a - Ones) & ~a) | ((b - Ones) & ~b)) & (Ones * 0x80)) != 0;
}

// Whether the text's first word may hold a short form and more: it has up to sixteen bytes and
// a dot among them.
bool MaySplitFirstWord(std::string_view text) {
    if (text.size() >= 16) {
        return IsWordSeparator(static_cast<unsigned char>(text[0])) || DotAmong16(text.data());
    }
    return !text.empty() && std::memchr(text.data(), '.', text.size()) != nullptr;
}

// A word of up to six bytes as one number, its length in the lowest byte; eight bytes at word
// can be read.
std::uint64_t PackedWord(const char* word, std::size_t size) {
    std::uint64_t bytes = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bytes, word, sizeof bytes);
        bytes &= (std::uint64_t{1} << (8 * size)) - 1;
    } else {
        for (std::size_t i = 0; i < size; ++i) {
            bytes |= std::uint64_t{static_cast<unsigned char>(word[i])} << (8 * i);
        }
    }
    return bytes << 8 | size;
}

} // namespace

std::optional<std::string_view> StreetWords::ShortForm(const char* word, std::size_t size) {
    if (size == 0 || size > 6) {
        return std::nullopt;
    }
    const std::uint64_t packed = PackedWord(word, size);
    ShortFormMemo& memo = m_shortForms[(packed * 0x9E3779B97F4A7C15ULL) >> 60];
    if (memo.Packed != packed) [[unlikely]] {
        Learn(memo, packed, std::string_view(word, size));
    }
    if (memo.Key == nullptr) {
        return std::nullopt;
    }
    return std::string_view(memo.Key, memo.KeyLength);
}

void StreetWords::Learn(ShortFormMemo& memo, std::uint64_t packed, std::string_view word) {
    const auto kind = AbbreviatedDesignation(word);
    memo.Packed = packed;
    memo.Key = kind ? kind->data() : nullptr;
    memo.KeyLength = kind ? static_cast<std::uint8_t>(kind->size()) : 0;
}

// In "V.CAVOUR", written without a blank, the abbreviation is a word of its own: where the
// first word splits, or npos.
std::size_t StreetWords::AbbreviationSplit(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsWordSeparator(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < text.size() && !IsWordSeparator(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    if (end - begin > 16 || text.substr(begin, end - begin).find('.') == std::string_view::npos) {
        return std::string_view::npos;
    }
    char word[24] = {}; // room for the eight bytes PackedWord reads
    for (std::size_t i = begin; i < end; ++i) {
        word[i - begin] = static_cast<char>(PlainUpperCp1252(static_cast<unsigned char>(text[i])));
    }
    const std::string_view first(word, end - begin);
    if (ShortForm(word, first.size())) {
        return std::string_view::npos;
    }
    for (std::size_t dot = first.find('.'); dot != std::string_view::npos && dot + 1 < first.size();
         dot = first.find('.', dot + 1)) {
        if (ShortForm(word, dot + 1)) {
            return begin + dot + 1;
        }
    }
    return std::string_view::npos;
}

void StreetWords::Read(std::string_view text) {
    // The buffers are only grown and written through pointers, so that a row costs no
    // allocation and no bounds check per byte. A word's bytes lie where they lie in the text.
    if (m_text.size() < text.size() + WordSlack) {
        m_text.resize(text.size() + WordSlack);
    }
    // A saint's word may take a byte more as a key than as text ("S" becomes "S.").
    static const std::size_t keyRoom = LongestAbbreviatedDesignation() + WordSlack;
    if (m_keys.size() < 2 * text.size() + keyRoom) {
        m_keys.resize(2 * text.size() + keyRoom);
    }
    // Each word has a key byte of its own.
    if (m_words.size() < text.size() + 1) {
        m_words.resize(text.size() + 1);
    }
    const char* const in = text.data();
    char* const out = m_text.data();
    char* const keyOut = m_keys.data();
    Span* const spans = m_words.data();
    // Counted apart from m_count: the byte stores through pointers could touch any member.
    std::size_t count = 0;
    std::uint32_t wordBegin = 0;
    std::uint32_t keyBegin = 0;
    std::uint32_t k = 0;
    bool comma = false;
    const auto finish = [&](std::size_t wordEnd) {
        if (k > keyBegin) {
            Span& span = spans[count++];
            span = {wordBegin, static_cast<std::uint32_t>(wordEnd), keyBegin, k, comma};
            comma = false;
            // The saint's title is looked for in as many bytes as the word's own key had.
            const std::string_view key(keyOut + keyBegin, k - keyBegin);
            if (count == 1) {
                // The first word may be a kind written short: its key is the kind's.
                if (const auto kind = ShortForm(out + wordBegin, wordEnd - wordBegin)) {
                    std::copy(kind->begin(), kind->end(), keyOut + keyBegin);
                    k = keyBegin + static_cast<std::uint32_t>(kind->size());
                    span.KeyEnd = k;
                }
            }
            if (key.size() <= 5 && key[0] == 'S' && IsSaintKey(key)) {
                // San, Santo, Santa, Sant' and S. are one title: tables and lists write any.
                keyOut[keyBegin + 1] = SaintMark;
                k = keyBegin + 2;
                span.KeyEnd = k;
            }
            keyBegin = k;
        }
    };
    const auto& classes = ByteClasses();
    const std::size_t size = text.size();
    if (size > 0) {
        std::memcpy(out, in, size);
    }
    std::size_t split = MaySplitFirstWord(text) ? AbbreviationSplit(text) : std::string_view::npos;
    std::size_t i = 0;
    for (;;) {
        // The copy has room past the text's end, and its letters are only ever put in upper case.
        if ((static_cast<unsigned char>(out[i]) | 0x20) == 's' && split == std::string_view::npos &&
            i + 2 < size && in[i + 1] == '.' && NameKeyByte(in[i + 2]) != 0) {
            split = i + 2; // "S.ISAIA": the saint's title is a word of its own
        }
        // The bytes of a word, up to the split.
        const std::size_t stop = split < size ? split : size;
        unsigned char kind = WordByte;
        while (i < stop) {
            // Read where the text was copied, with room past its end.
            const std::size_t n = LeadingLetters(out + i, out + i, keyOut + k);
            if (n >= stop - i) {
                k += static_cast<std::uint32_t>(stop - i);
                i = stop;
                break;
            }
            k += static_cast<std::uint32_t>(n);
            i += n;
            if (n == LetterRun) {
                continue;
            }
            // The byte at i is no plain letter: the table tells what it is.
            const ByteClass b = classes[static_cast<unsigned char>(in[i])];
            out[i] = static_cast<char>(b.Upper);
            if (b.Kind != WordByte) {
                kind = b.Kind;
                break;
            }
            keyOut[k] = static_cast<char>(b.Key);
            k += b.Key != 0 ? 1 : 0;
            ++i;
        }
        if (i == split) {
            finish(i);
            wordBegin = static_cast<std::uint32_t>(i);
            split = std::string_view::npos;
            continue;
        }
        if (i == size) {
            break;
        }
        ++i;
        // An apostrophe ends its word and stays in it; a blank or a comma only ends it.
        finish(kind == Apostrophe ? i : i - 1);
        wordBegin = static_cast<std::uint32_t>(i);
        comma = comma || kind == Comma;
    }
    finish(size);
    m_count = count;
}
