#include "CheckFixture.h"

const std::map<std::string, std::string>& FixtureTables() {
    static const std::map<std::string, std::string> tables{
        {"localita.txt", "ABBASANTA\t09071\tOR\t\r\n"
                         "BOLOGNA\t40100\tBO\t051\r\n"
                         "CALLIANO\t14031\tAT\t\r\n"
                         "CALLIANO\t38060\tTN\t\r\n"
                         "CASTEL SAN PIETRO TERME\t40024\tBO\t\r\n"
                         "FORL\xCC\t47121\tFC\t\r\n"
                         "REGGIO DI CALABRIA\t89100\tRC\t\r\n"
                         "RIMINI\t47921\tRN\t\r\n"
                         "RIMINI\t47922\tRN\t\r\n"
                         "ROMA\t00100\tRM\t\r\n"
                         "SANT'ANGELO LODIGIANO\t26866\tLO\t\r\n"
                         "VENEZIA\t30100\tVE\t\r\n"},
        {"bologna.txt", "2 AGOSTO 1980 (GALLERIA)\t40121\tBO\tPorto\r\n"
                        "ABBADIA (VIA DELL')\t40122\tBO\tPorto\r\n"
                        "AGUCCHI (VIA)\t40131\tBO\tdisp. 129-257; pari 102-300\r\n"
                        "AGUCCHI (VIA)\t40133\tBO\tdisp. 1-127; pari 2-98\r\n"
                        "CAVOUR (VIA)\t40124\tBO\tSanto Stefano\r\n"
                        "CORTE ISOLANI\t40125\tBO\tSanto Stefano\r\n"
                        "DE' CARRACCI (VIA)\t40129\tBO\tNavile\r\n"
                        "FIORI (PIAZZA DEI)\t40125\tBO\t\r\n"
                        "GIUSEPPE MAZZINI (VIA)\t40137\tBO\t\r\n"
                        "LUNGA (VIA)\t40141\tBO\tdisp. 1-11, 15-21, 25, 29, 33, 37, ...\r\n"
                        "LUNGA (VIA)\t40142\tBO\tdisp. 13, 23, 27\r\n"
                        "NICCOL\xD2 DELL'ARCA (VIA)\t40129\tBO\t\r\n"
                        "SAN VITALE (STRADA)\t40125\tBO\tdisp. 1-99\r\n"
                        "SAN VITALE (STRADA)\t40127\tBO\tdisp. 101-199\r\n"},
        {"venezia.txt", "RIALTO (CAMPO)\t30125\tVE\tSan Polo\r\n"},
        {"mestre.txt", "CARDUCCI (VIA)\t30171\tVE\tMestre\r\n"},
    };
    return tables;
}

TableSource FixtureSource() {
    return [](std::string_view name) -> std::optional<std::string> {
        const auto found = FixtureTables().find(std::string(name));
        if (found == FixtureTables().end()) {
            return std::nullopt;
        }
        return found->second;
    };
}
