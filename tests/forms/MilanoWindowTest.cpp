// The window with the real Milano table the build places beside the program: chosen, counted,
// searched and copied as a user would. With ZIPLO_GRAB_DIR set, the window is also saved there as
// milano-window.png, to be looked at.
#include "FormFixture.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/RzLabel.h"
#include "tables/Catalogue.h"
#include "tables/RowStore.h"

#include <QComboBox>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class MilanoWindow : public FormFixture {
protected:
    // The base set-up runs first, then the table is copied into m_dir before a test calls Start.
    // If the built table is absent, the fatal assertion ends SetUp and GoogleTest skips the test
    // body.
    void SetUp() override {
        FormFixture::SetUp();
        const std::filesystem::path built = std::filesystem::path(ZIPLO_PROGRAM_DIR) / "milano.txt";
        ASSERT_TRUE(std::filesystem::is_regular_file(built)) << built;
        std::filesystem::copy_file(built, m_dir.Path() / "milano.txt");
        RowStore rows;
        // Counting through a separate RowStore gives the tests a figure that doesn't come from the
        // window they check.
        rows.LoadFromFile(built.string());
        m_rows = rows.Count();
    }

    std::size_t m_rows = 0;
};

TEST_F(MilanoWindow, ChoosingMilanoOpensItsStreetsAndASearchFindsTheCap) {
    TCapForm& f = Start();
    Choose(13);
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(f.CB1->currentText(), QStringLiteral("Milano"));
    // Without this floor an empty table would satisfy the two count checks below, as 0 equals 0.
    ASSERT_GT(m_rows, 4000u);
    EXPECT_EQ(f.CAPLB->Count(), static_cast<int>(m_rows));
    EXPECT_EQ(f.C1->Caption(), RowCountText(static_cast<long long>(m_rows)));

    // Lower-case typing has to find an upper-case row. The list shows the street type last, in
    // brackets, while the copied address puts it first: "BUENOS AIRES (CORSO)" becomes "CORSO
    // BUENOS AIRES".
    QTest::keyClicks(f.Ed1, QStringLiteral("buenos"));
    EXPECT_EQ(f.l0->Text(), "BUENOS AIRES (CORSO)");
    EXPECT_EQ(f.l1->Text(), "20124");
    EXPECT_EQ(f.l2->Text(), "MI");
    f.SB2->click();
    EXPECT_EQ(m_clipboard, std::vector<std::string>{"CORSO BUENOS AIRES\r\n20124 MI\r\n"});

    if (const char* grabs = std::getenv("ZIPLO_GRAB_DIR")) {
        const std::filesystem::path png = std::filesystem::path(grabs) / "milano-window.png";
        EXPECT_TRUE(f.grab().save(QString::fromStdString(png.string()), "PNG")) << png;
    }
}

TEST_F(MilanoWindow, AStreetOverSeveralCapsShowsEachWithItsHouseNumbers) {
    TCapForm& f = Start();
    Choose(13);
    QTest::keyClicks(f.Ed1, QStringLiteral("naviglio pavese"));
    EXPECT_EQ(f.l0->Text(), "NAVIGLIO PAVESE (ALZAIA)");
    EXPECT_EQ(f.l1->Text(), "20142");
    // The index is compared relative to the first match, so rows added elsewhere in the table
    // don't break the test.
    const int first = f.CAPLB->ItemIndex();
    QTest::keyClick(f.CAPLB, Qt::Key_Down);
    EXPECT_EQ(f.CAPLB->ItemIndex(), first + 1);
    EXPECT_EQ(f.l0->Text(), "NAVIGLIO PAVESE (ALZAIA)");
    EXPECT_EQ(f.l1->Text(), "20143");
}

} // namespace
