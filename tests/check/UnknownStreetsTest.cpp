// Street names that a city's table does not have get no CAP: real streets of other comuni, taken
// from the libraries' list of the shared data folder, none of whose words of four letters or more
// is a word of the city's table, checked as addresses of Bologna and of Milano. Skipped without
// the shared data folder.
#include "AddressCheck.h"

#include "names/NameKey.h"
#include "names/StreetNames.h"
#include "tables/RowFields.h"
#include "tables/RowStore.h"
#include "text/Csv.h"
#include "text/Encoding.h"

#include "SharedData.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The words of a name of four letters or more, as keys.
std::vector<std::string> LongWords(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        const unsigned char k = i < name.size() ? NameKeyByte(name[i]) : 0;
        if (k != 0) {
            word += static_cast<char>(k);
            continue;
        }
        if (word.size() >= 4) {
            words.push_back(word);
        }
        word.clear();
    }
    return words;
}

struct City {
    const char* Name;
    const char* Prov;
    const char* Table;
    const char* Caps; // every CAP of the comune, for comuni-cap.txt
};

void CheckUnknownStreets(const City& city) {
    const std::filesystem::path csv = SharedDataFile("data/address-lists/biblioteche.csv");
    if (!std::filesystem::is_regular_file(csv)) {
        GTEST_SKIP() << "no shared data folder with biblioteche.csv";
    }
    const std::string table = ReadWholeFile(std::string(ZIPLO_SOURCE_DIR) + "/data/" + city.Table);
    std::set<std::string> tableWords;
    RowStore rows;
    rows.LoadFromBytes(table);
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        for (std::string& w : LongWords(ParsePlaceText(SplitRowView(rows.Row(i)).Place).Name)) {
            tableWords.insert(std::move(w));
        }
    }
    ASSERT_GT(tableWords.size(), 1000u);
    AddressChecker checker([&](std::string_view name) -> std::optional<std::string> {
        if (name == ComuniCapTable) {
            return std::string(city.Name) + "\t" + city.Caps + "\t" + city.Prov + "\t000000\r\n";
        }
        if (name == city.Table) {
            return table;
        }
        return std::nullopt;
    });

    // The list's streets of other comuni: each name once, the list's house number after it.
    const std::string bytes = ReadWholeFile(csv.string());
    CsvReader reader{std::string_view(bytes)};
    reader.SetSeparator(',');
    CsvRecordView record;
    ASSERT_TRUE(reader.Next(record));
    ASSERT_EQ(record.Text, "comune,provincia,cap,indirizzo,civico");
    std::string scratch;
    std::set<std::string> seen;
    std::array<std::size_t, OutcomeCount> outcomes{};
    std::size_t checked = 0;
    std::vector<std::string> placed;
    while (reader.Next(record)) {
        if (record.Fields.size() < 5 || NameKey(record.Fields[0]) == NameKey(city.Name)) {
            continue;
        }
        const std::string street(FieldAsCp1252(record.Fields[3], scratch));
        const std::string number(FieldAsCp1252(record.Fields[4], scratch));
        const std::vector<std::string> words = LongWords(SplitStreetName(street).Name);
        if (words.empty() || !seen.insert(NameKey(SplitStreetName(street).Name)).second ||
            std::any_of(words.begin(), words.end(),
                        [&](const std::string& w) { return tableWords.count(w) != 0; })) {
            continue;
        }
        const std::string address = number.empty() ? street : street + " " + number;
        const CheckResult got = checker.Check({city.Name, city.Prov, "", address, ""});
        ++checked;
        ++outcomes[static_cast<std::size_t>(got.Result)];
        if (got.Result == Outcome::Completed && placed.size() < 20) {
            placed.push_back(address + " -> " + std::string(got.Cap));
        }
    }
    std::string breakdown;
    for (std::size_t o = 0; o < OutcomeCount; ++o) {
        if (outcomes[o] != 0) {
            breakdown += (breakdown.empty() ? "" : ", ") +
                         std::string(OutcomeText(static_cast<Outcome>(o))) + " " +
                         std::to_string(outcomes[o]);
        }
    }
    std::printf("%s: %zu streets it does not have: %s\n", city.Name, checked, breakdown.c_str());
    for (const std::string& p : placed) {
        std::printf("  given a CAP: %s\n", Cp1252ToUtf8(p).c_str());
    }
    EXPECT_GT(checked, 1000u);
    // At most one in five hundred is given a CAP.
    EXPECT_LE(outcomes[static_cast<std::size_t>(Outcome::Completed)] * 500, checked);
}

TEST(UnknownStreetsTest, BolognaGivesThemNoCap) {
    CheckUnknownStreets({"Bologna", "BO", "bologna.txt",
                         "40121 40122 40123 40124 40125 40126 40127 40128 40129 40131 40132 "
                         "40133 40134 40135 40136 40137 40138 40139 40141"});
}

TEST(UnknownStreetsTest, MilanoGivesThemNoCap) {
    std::string caps;
    for (int zone = 121; zone <= 162; ++zone) {
        caps += (caps.empty() ? "20" : " 20") + std::to_string(zone);
    }
    CheckUnknownStreets({"Milano", "MI", "milano.txt", caps.c_str()});
}

} // namespace
