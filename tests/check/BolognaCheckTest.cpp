// Bologna's house-number register through both programs: the importer makes the street table
// from it, and the checker, reading that table, gives every address of the register (street and
// house number, without its CAP) the register's own CAP. What the importer writes into the notes
// the checker reads back. Needs the shared data folder beside the checkout; skipped without it.
#include "AddressCheck.h"
#include "StreetImport.h"

#include "text/Csv.h"
#include "text/Encoding.h"

#include "SharedData.h"
#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(BolognaCheckTest, GivesTheRegistersOwnCaps) {
    const fs::path csv = SharedDataFile("data/bologna-civici.csv");
    if (!fs::is_regular_file(csv)) {
        GTEST_SKIP() << "no shared data folder with bologna-civici.csv";
    }
    const std::string bytes = ReadWholeFile(csv.string());
    const std::string table = ImportStreets(bytes, "BO").Table;
    AddressChecker checker([&table](std::string_view name) -> std::optional<std::string> {
        if (name == "comuni-cap.txt") {
            return std::string("BOLOGNA\t40121 40122 40123 40124 40125 40126 40127 40128 40129 "
                               "40131 40132 40133 40134 40135 40136 40137 40138 40139 40141\tBO"
                               "\t037006\r\n");
        }
        if (name == "bologna.txt") {
            return table;
        }
        return std::nullopt;
    });

    // The CAPs the register gives each street and house number: a few numbers have two.
    std::map<std::string, std::set<std::string>> capsOf;
    std::vector<std::pair<std::string, std::string>> addresses;
    CsvReader reader{std::string_view(bytes)};
    reader.SetSeparator(';');
    CsvRecordView record;
    std::string scratch;
    ASSERT_TRUE(reader.Next(record));
    ASSERT_EQ(record.Text, "DENOMINAZIONE;CIVICO;SUBCIVICO;CAP;QUARTIERE");
    while (reader.Next(record)) {
        ASSERT_GE(record.Fields.size(), 4u) << record.Line;
        std::vector<std::string> f;
        for (const std::string_view field : record.Fields) {
            f.emplace_back(FieldAsCp1252(field, scratch));
        }
        if (f[3] == "0" || f[3].empty()) {
            continue;
        }
        std::string street = f[0] + " " + f[1];
        if (!f[2].empty()) {
            street += "/" + f[2];
        }
        capsOf[f[0] + " " + f[1]].insert(f[3]);
        addresses.emplace_back(street, f[0] + " " + f[1]);
    }
    // An address whose house number has one CAP in the register gets it; one whose number has
    // two (its sub-numbers lie in two CAPs, which a table's runs cannot tell apart) gets no CAP
    // rather than a wrong one.
    std::size_t checked = 0;
    std::size_t agreed = 0;
    std::size_t twoCaps = 0;
    std::array<std::size_t, OutcomeCount> outcomes{};
    std::vector<std::string> wrong;
    for (const auto& [street, plain] : addresses) {
        const CheckResult got = checker.Check({"Bologna", "BO", "", street, ""});
        const std::set<std::string>& caps = capsOf[plain];
        ++checked;
        ++outcomes[static_cast<std::size_t>(got.Result)];
        if (caps.size() == 1) {
            agreed += *caps.begin() == got.Cap ? 1 : 0;
            if (*caps.begin() != got.Cap && wrong.size() < 20) {
                wrong.push_back(street + " -> " + std::string(OutcomeText(got.Result)) + " " +
                                std::string(got.Cap) + ", not " + *caps.begin());
            }
        } else {
            ++twoCaps;
            EXPECT_TRUE(got.Result == Outcome::StreetNeeded || caps.count(std::string(got.Cap)))
                << street << " -> " << got.Cap;
        }
    }
    std::string breakdown;
    for (std::size_t o = 0; o < OutcomeCount; ++o) {
        breakdown += (o == 0 ? "" : ", ") + std::string(OutcomeText(static_cast<Outcome>(o))) +
                     " " + std::to_string(outcomes[o]);
    }
    std::printf("Bologna register against its imported table: %zu addresses, %zu of the %zu "
                "whose house number has one CAP get it; %zu whose number has two; %s\n",
                checked, agreed, checked - twoCaps, twoCaps, breakdown.c_str());
    EXPECT_EQ(checked, 40233u);
    EXPECT_EQ(agreed, checked - twoCaps);
    EXPECT_THAT(wrong, testing::IsEmpty());
}

} // namespace
