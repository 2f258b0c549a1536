// The words of a street as ziplo-check reads them: each in plain upper case with its key, a
// short kind's key in place of its letters, a saint's title as one key however written, the
// splits written without a blank, and commas. One reader reads every text in turn, as a list's
// rows are read, so that what a longer text left behind must not show through.
#include "StreetWords.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Each word as WORD=KEY, with a comma before it when a comma went before it in the text.
std::string Words(const StreetWords& words) {
    std::string out;
    std::string keys;
    for (std::size_t i = 0; i < words.Count(); ++i) {
        out += i > 0 ? " " : "";
        out += words.AfterComma(i) ? "," : "";
        out.append(words.Word(i)).append("=").append(words.Keys(i, i + 1));
        keys.append(words.Keys(i, i + 1));
    }
    // The keys of a run of words lie one after another.
    EXPECT_EQ(words.Keys(0, words.Count()), keys);
    return out;
}

TEST(StreetWordsTest, ReadsEachTextsWordsAndKeys) {
    struct Case {
        std::string_view Text;
        std::string_view Words;
    };
    const Case cases[] = {
        {"Piazzadelleindipendenzeitaliane 5",
         "PIAZZADELLEINDIPENDENZEITALIANE=PIAZZADELLEINDIPENDENZEITALIANE 5=5"},
        {"", ""},
        {"  ,; ", ""},
        {"- Via Roma -", "VIA=VIA ROMA=ROMA"},
        {"Via Cavour 12", "VIA=VIA CAVOUR=CAVOUR 12=12"},
        {"vIA rOMA", "VIA=VIA ROMA=ROMA"},
        {"ABCDEFGHIJKLMNOP QRSTUVWX", "ABCDEFGHIJKLMNOP=ABCDEFGHIJKLMNOP QRSTUVWX=QRSTUVWX"},
        {"Via 2 Giugno 3/A", "VIA=VIA 2=2 GIUGNO=GIUGNO 3/A=3A"},
        // Kinds written short, with or without a blank after them.
        {"V. Cavour", "V.=VIA CAVOUR=CAVOUR"},
        {"V.CAVOUR 3", "V.=VIA CAVOUR=CAVOUR 3=3"},
        {"VLE Europa", "VLE=VIALE EUROPA=EUROPA"},
        {"V.LE XXI APRILE", "V.LE=VIALE XXI=XXI APRILE=APRILE"},
        {"Piazzale.Roma", "PIAZZALE.ROMA=PIAZZALEROMA"},
        // A saint's title, however written.
        {"S. Anna", "S.=S. ANNA=ANNA"},
        {"S.ISAIA", "S.=S. ISAIA=ISAIA"},
        {"s.anna", "S.=S. ANNA=ANNA"},
        {"Piazza S.Isaia", "PIAZZA=PIAZZA S.=S. ISAIA=ISAIA"},
        {"P.ZZA S.ANNA", "P.ZZA=PIAZZA S.=S. ANNA=ANNA"},
        {"V.S.ANNA", "V.=VIA S.=S. ANNA=ANNA"},
        {"Via S.", "VIA=VIA S.=S."},
        {"San Giovanni", "SAN=S. GIOVANNI=GIOVANNI"},
        {"Sant'Anna", "SANT'=S. ANNA=ANNA"},
        {"Santo Stefano", "SANTO=S. STEFANO=STEFANO"},
        {"SANTA CROCE", "SANTA=S. CROCE=CROCE"},
        {"Via Sanna", "VIA=VIA SANNA=SANNA"},
        // Apostrophes end a word and stay in it; commas, blanks and the like only end it.
        {"Via dell'Orso", "VIA=VIA DELL'=DELL ORSO=ORSO"},
        {"Via dell\x92Orso", "VIA=VIA DELL'=DELL ORSO=ORSO"},
        {"Vicolo Donizetti, 8", "VICOLO=VICOLO DONIZETTI=DONIZETTI ,8=8"},
        {"Via Roma,  12", "VIA=VIA ROMA=ROMA ,12=12"},
        {"Via Roma ; 12", "VIA=VIA ROMA=ROMA ,12=12"},
        {"Via\xA0Roma\t1", "VIA=VIA ROMA=ROMA 1=1"},
        {"Corso Nicol\xF2 Tommaseo", "CORSO=CORSO NICOLO=NICOLO TOMMASEO=TOMMASEO"},
    };
    StreetWords words;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text));
        words.Read(c.Text);
        EXPECT_EQ(Words(words), c.Words);
        StreetWords fresh;
        fresh.Read(c.Text);
        EXPECT_EQ(Words(fresh), c.Words);
    }
}

} // namespace
