/*
 * Provides a small set of tables held in memory, so that tests get known answers without the full
 * ones. One map from file name to file content is the single source: CheckFileTest writes it out
 * as real files, while FixtureSource answers lookups by name straight from it. The tables depend
 * on one another, since the six-digit number closing a row of comuni-cap.txt is what the rows of
 * former names and of localities point to. A comune removed or renumbered in one table must
 * therefore be followed up in the others.
 */
#include "CheckFixture.h"

// The map is built on the first call and then shared by all callers. It is const, so no test can
// alter what another one sees.
const std::map<std::string, std::string>& FixtureTables() {
    // Each value is the file's exact content: fields parted by tabs, rows ended by CR LF, accented
    // letters as single Windows-1252 bytes, such as \xCC in Forlì. Many rows are there for a
    // clash. San Teodoro is a comune in both ME and SS. Calliano is a comune in TN, a former name
    // pointing to 005014 and a locality in TO. For D'Azeglio number 51 lies within 1-75 under
    // 40123 and also stands alone under 40136. San Martino is a locality of two comuni. Tidying
    // such rows away would take the case with them.
    static const std::map<std::string, std::string> tables{
        {"comuni-cap.txt",
         "ABBASANTA\t09071\tOR\t095001\r\n"
         "BOLOGNA\t40121 40122 40123 40124 40125 40126 40127 40128 40129 40131 40133 40136 "
         "40137 40139 40141 40142\tBO\t037006\r\n"
         "CALLIANO\t38060\tTN\t022035\r\n"
         "CALLIANO MONFERRATO\t14031\tAT\t005014\r\n"
         "CASTEL SAN PIETRO TERME\t40024\tBO\t037020\r\n"
         "CASTEL DEL MONTE\t67023\tAQ\t066027\r\n"
         "CHIUSA DI PESIO\t12013\tCN\t004067\r\n"
         "CORNALE E BASTIDA\t27050\tPV\t018191\r\n"
         "CORIGLIANO-ROSSANO\t87064 87067 87068\tCS\t078157\r\n"
         "CORREGGIO\t42015\tRE\t035020\r\n"
         "CORTONA\t52044\tAR\t051017\r\n"
         "COSTA SERINA\t24010\tBG\t016087\r\n"
         "DUINO AURISINA-DEVIN NABRE\x8EINA\t34011\tTS\t032001\r\n"
         "FAENZA\t48018\tRA\t039010\r\n"
         "FORL\xCC\t47121\tFC\t040012\r\n"
         "GRAVEDONA ED UNITI\t22015\tCO\t013249\r\n"
         "MERANO\t39012\tBZ\t021051\r\n"
         "MODENA\t41121 41122 41123 41124 41125 41126\tMO\t036023\r\n"
         "MONTEBELLO JONICO\t89064\tRC\t080053\r\n"
         "OFENA\t67025\tAQ\t066060\r\n"
         "ORBETELLO\t58015\tGR\t053018\r\n"
         "REGGIO DI CALABRIA\t89121 89122 89123\tRC\t080063\r\n"
         "RIMINI\t47921 47922 47923 47924\tRN\t099014\r\n"
         "ROMA\t00118 00184 00185 00186 00199\tRM\t058091\r\n"
         "SALORNO SULLA STRADA DEL VINO\t39040\tBZ\t021076\r\n"
         "SAN GIOVANNI DELLA VALLE ALTA\t10001\tTO\t001901\r\n"
         "SAN GIOVANNI DELLA VALLE BASSA\t10002\tTO\t001902\r\n"
         "SAN GIOVANNI IN FIORE\t87055\tCS\t078115\r\n"
         "SAN TEODORO\t98030\tME\t083093\r\n"
         "SAN TEODORO\t07052\tSS\t090092\r\n"
         "SANT'ANGELO LODIGIANO\t26866\tLO\t098049\r\n"
         "SANTA MARIA CAPUA VETERE\t81055\tCE\t061083\r\n"
         "SETTEVILLE\t32031 32038\tBL\t025075\r\n"
         "SGONICO-ZGONIK\t34010\tTS\t032005\r\n"
         "SILANDRO\t39028\tBZ\t021093\r\n"
         "SPEZZANO DELLA SILA\t87058\tCS\t078143\r\n"
         "VALDILANA\t13835\tBI\t096088\r\n"
         "VALLELAGHI\t38096\tTN\t022248\r\n"
         "VENEZIA\t30121 30125 30171 30172\tVE\t027042\r\n"},
        {"comuni-nomi.txt", "CALLIANO\t005014\tAT\tprecedente\r\n"
                            "CORIGLIANO CALABRO\t078157\tCS\tfusione\r\n"
                            "DEVIN NABRE\x8EINA\t032001\tTS\tlingua\r\n"
                            "DUINO AURISINA\t032001\tTS\tlingua\r\n"
                            "MERAN\t021051\tBZ\tlingua\r\n"
                            "QUERO\t025075\tBL\tfusione\r\n"
                            "QUERO VAS\t025075\tBL\tfusione\r\n"
                            "ROSSANO\t078157\tCS\tfusione\r\n"
                            "SALORNO\t021076\tBZ\tprecedente\r\n"
                            "SGONICO\t032005\tTS\tlingua\r\n"
                            "TRIVERO\t096088\tBI\tfusione\r\n"
                            // Two Vezzano of Trento's province: one merged in 1928, when Val
                            // Venosta was Trento's, one in 2016.
                            "VEZZANO\t021093\tTN\tfusione\r\n"
                            "VEZZANO\t022248\tTN\tfusione\r\n"
                            "ZGONIK\t032005\tTS\tlingua\r\n"},
        {"comuni-localita.txt", "ALBINIA\t58010\tGR\t053018\r\n"
                                "CALLIANO\t10009\tTO\t001901\r\n"
                                "CAMIGLIATELLO SILANO\t87052\tCS\t078143\r\n"
                                "CAMUCIA\t52042\tAR\t051017\r\n"
                                "CASTEL MONTE\t67025\tAQ\t066060\r\n"
                                "MESTRE\t30171 30172\tVE\t027042\r\n"
                                "SAN MARTINO\t42015\tRE\t035020\r\n"
                                "SAN MARTINO\t48018\tRA\t039010\r\n"
                                "TANCA MANNA\t09070 09071\tOR\t095001\r\n"
                                "TRIVERO\t13835\tBI\t096088\r\n"},
        {"bologna.txt", "2 AGOSTO 1980 (GALLERIA)\t40121\tBO\tPorto\r\n"
                        "ABBADIA (VIA DELL')\t40122\tBO\tPorto\r\n"
                        "AGUCCHI (VIA)\t40131\tBO\tdisp. 129-257; pari 102-300\r\n"
                        "AGUCCHI (VIA)\t40133\tBO\tdisp. 1-127; pari 2-98\r\n"
                        "ALDROVANDI (PIAZZA)\t40125\tBO\t\r\n"
                        "CAVOUR (VIA)\t40124\tBO\tSanto Stefano\r\n"
                        "CORTE ISOLANI\t40125\tBO\tSanto Stefano\r\n"
                        "D'AZEGLIO (VIA)\t40123\tBO\tdisp. 1-75; pari 2-98\r\n"
                        "D'AZEGLIO (VIA)\t40136\tBO\tdisp. 51\r\n"
                        "DE' CARRACCI (VIA)\t40129\tBO\tNavile\r\n"
                        "DOZZA (VIA DELLA)\t40128\tBO\tNavile\r\n"
                        "FIORI (PIAZZA DEI)\t40125\tBO\t\r\n"
                        "GIOVANNI DOMENICO CASSINI (VIA)\t40133\tBO\tReno\r\n"
                        "GIUSEPPE DOZZA (VIA)\t40139\tBO\tSavena\r\n"
                        "GIUSEPPE MAZZINI (VIA)\t40137\tBO\t\r\n"
                        "LUNGA (VIA)\t40141\tBO\tdisp. 1-11, 15-21, 25, 29, 33, 37, ...\r\n"
                        "LUNGA (VIA)\t40142\tBO\tdisp. 13, 23, 27\r\n"
                        "NICCOL\xD2 DELL'ARCA (VIA)\t40129\tBO\t\r\n"
                        "S. MARIA MAGGIORE (VIA)\t40126\tBO\tPorto\r\n"
                        "S. STEFANO (VIA)\t40125\tBO\tSanto Stefano\r\n"
                        "S.ISAIA (VIA)\t40123\tBO\tSaragozza\r\n"
                        "SAN VITALE (STRADA)\t40125\tBO\tdisp. 1-99\r\n"
                        "SAN VITALE (STRADA)\t40127\tBO\tdisp. 101-199\r\n"
                        "VITTORIO PEGLION (VIA)\t40128\tBO\tNavile\r\n"},
        {"venezia.txt", "RIALTO (CAMPO)\t30125\tVE\tSan Polo\r\n"},
        {"mestre.txt", "CARDUCCI (VIA)\t30171\tVE\tMestre\r\n"},
    };
    // Returning a reference is sound because the map is static and outlives the call.
    return tables;
}

// Gives the tables in the form of a function from name to content. The lambda captures nothing, so
// it can be copied and kept without tying it to this call.
TableSource FixtureSource() {
    return [](std::string_view name) -> std::optional<std::string> {
        // The map compares std::string keys only, so the view is copied into one for the search.
        // The name must match exactly, extension included.
        const auto found = FixtureTables().find(std::string(name));
        if (found == FixtureTables().end()) {
            // An unknown name gives no value at all, which a caller can tell apart from a table
            // that exists but is empty.
            return std::nullopt;
        }
        // The content is copied into the result, so the caller owns its text and the shared map
        // stays as it was.
        return found->second;
    };
}
