// Bologna's house-number register checked against its own street table: every address of the
// register, street and house number without its CAP, should get back the register's CAP.
// Needs the shared data folder beside the checkout; skipped without it.
#include "AddressCheck.h"
#include "Cp1252Text.h"
#include "CsvReader.h"
#include "StreetImport.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path SharedDir() {
    const char* shared = std::getenv("ZIPLO_SHARED_DIR");
    return shared != nullptr ? fs::path(shared) : fs::path(ZIPLO_SOURCE_SHARED_DIR);
}

// The street table the project ships when it is there, else one imported from the register
// as ziplo-import-streets would.
std::string BolognaTable(const std::string& registerBytes, std::string& origin) {
    const fs::path shipped = fs::path(ZIPLO_SOURCE_DIR) / "data" / "bologna.txt";
    if (fs::is_regular_file(shipped)) {
        origin = shipped.string();
        return ReadWholeFile(shipped.string());
    }
    origin = "imported from the register";
    return ImportStreets(registerBytes, "BO").Table;
}

TEST(BolognaCheckTest, GivesTheRegistersOwnCaps) {
    const fs::path csv = SharedDir() / "data" / "bologna-civici.csv";
    if (!fs::is_regular_file(csv)) {
        GTEST_SKIP() << "no shared data folder with bologna-civici.csv";
    }
    const std::string bytes = ReadWholeFile(csv.string());
    std::string origin;
    const std::string table = BolognaTable(bytes, origin);
    AddressChecker checker([&table](std::string_view name) -> std::optional<std::string> {
        if (name == "localita.txt") {
            return std::string("BOLOGNA\t40100\tBO\t051\r\n");
        }
        if (name == "bologna.txt") {
            return table;
        }
        return std::nullopt;
    });

    const std::vector<CsvRecord> records = ParseCsv(Utf8ToCp1252(bytes).Bytes, ';');
    ASSERT_FALSE(records.empty());
    ASSERT_EQ(records[0].Fields, (std::vector<std::string>{"DENOMINAZIONE", "CIVICO", "SUBCIVICO",
                                                           "CAP", "QUARTIERE"}));
    std::size_t checked = 0;
    std::size_t agreed = 0;
    std::array<std::size_t, OutcomeCount> outcomes{};
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::vector<std::string>& f = records[i].Fields;
        ASSERT_GE(f.size(), 4u) << records[i].Line;
        if (f[3] == "0" || f[3].empty()) {
            continue;
        }
        std::string street = f[0] + " " + f[1];
        if (!f[2].empty()) {
            street += "/" + f[2];
        }
        const CheckResult got = checker.Check({"Bologna", "BO", "", street, ""});
        ++checked;
        ++outcomes[static_cast<std::size_t>(got.Result)];
        if (got.Cap == f[3]) {
            ++agreed;
        }
    }
    const double agreement = static_cast<double>(agreed) / static_cast<double>(checked);
    std::string breakdown;
    for (std::size_t o = 0; o < OutcomeCount; ++o) {
        breakdown += (o == 0 ? "" : ", ") + std::string(OutcomeText(static_cast<Outcome>(o))) +
                     " " + std::to_string(outcomes[o]);
    }
    std::printf("Bologna register against %s: %zu of %zu addresses get the register's CAP "
                "(%.2f%%); %s\n",
                origin.c_str(), agreed, checked, agreement * 100, breakdown.c_str());
    RecordProperty("agreement_percent", std::to_string(agreement * 100));
    EXPECT_EQ(checked, 40233u);
    EXPECT_GE(agreement, 0.97);
}

} // namespace
