#include "CaseName.h"
#include "platform/AnsiText.h"
#include "platform/ErrorBox.h"
#include "platform/Header.h"
#include "platform/ListBox.h"
#include "platform/RzLabel.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
struct FullStopCase {
    const char* name;
    const char* text;
    const char* shown;
};

class FullStopRule : public testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopRule, AppendsOnlyAfterCodesAboveFullStop) {
    EXPECT_EQ(WithFullStop(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, FullStopRule,
    testing::Values(FullStopCase{"Letter", "Cannot open file a.txt", "Cannot open file a.txt."},
                    FullStopCase{"FullStop", "Done.", "Done."}, FullStopCase{"Comma", "a,", "a,"},
                    FullStopCase{"Slash", "dir/", "dir/."}, FullStopCase{"Quote", "x'", "x'"},
                    FullStopCase{"HighByte", "citt\xE0", "citt\xE0."},
                    FullStopCase{"Empty", "", ""}),
    CaseName{});

TEST(ErrorBox, GuardReportsAndSwallows) {
    std::vector<std::string> seen;
    SetErrorReporter([&](const std::string& t) { seen.push_back(t); });
    bool after = false;
    RunGuarded([] { throw std::runtime_error("Unable to insert a line"); });
    RunGuarded([&] { after = true; });
    SetErrorReporter({});
    EXPECT_EQ(seen, std::vector<std::string>{"Unable to insert a line."});
    EXPECT_TRUE(after);
}

TEST(AnsiText, EveryByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
    EXPECT_EQ(FromAnsi("\x80\xE0\x92"), QString::fromUtf8("\u20AC\u00E0\u2019"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("\u0141")), "?");
}

TEST(Header, LastSectionReadsAsTheRestOfTheWidth) {
    THeader header;
    header.resize(492, 25);
    header.AddSection("A", 300);
    header.AddSection("B", 50);
    header.AddSection("C", 70);
    header.AddSection("D", 5);
    EXPECT_EQ(header.SectionWidth(3), 72);
    header.SetSectionWidth(0, 480);
    EXPECT_EQ(header.SectionWidth(3), -108);
}

TEST(Header, SizedEventFiresWhenTheDragEnds) {
    THeader header;
    header.resize(492, 25);
    header.AddSection("A", 100);
    header.AddSection("B", 50);
    std::vector<std::pair<int, int>> sized;
    header.OnSized = [&](int s, int w) { sized.emplace_back(s, w); };
    QTest::mousePress(&header, Qt::LeftButton, {}, QPoint(100, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(140, 10), QPointF(140, 10), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&header, &move);
    EXPECT_TRUE(sized.empty());
    QTest::mouseRelease(&header, Qt::LeftButton, {}, QPoint(140, 10));
    EXPECT_EQ(sized, (std::vector<std::pair<int, int>>{{0, 140}}));
}

class ListBoxFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string rows;
        for (int i = 0; i < 50; ++i) {
            rows += "ROW " + std::to_string(100 + i) + "\n";
        }
        list.resize(200, 10 * TListBox::ItemHeight);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.LoadFromBytes(rows);
        list.OnClick = [this] { ++clicks; };
        list.OnDrawItem = [this](ListCanvas& c, int index, const QRect& r, bool selected) {
            c.Painter.fillRect(r, c.Brush);
            drawn.emplace_back(index, selected);
        };
    }
    TListBox list;
    int clicks = 0;
    std::vector<std::pair<int, bool>> drawn;
};

TEST_F(ListBoxFixture, ProgramSelectionsRaiseNoClickButDrawTheRow) {
    list.SetItemIndex(7);
    EXPECT_EQ(list.SelectString("row 112"), 12);
    EXPECT_EQ(list.SelectString("nothing"), -1);
    EXPECT_EQ(list.ItemIndex(), 12);
    list.SetItemIndex(-1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(drawn, (std::vector<std::pair<int, bool>>{{7, true}, {12, true}}));
}

TEST_F(ListBoxFixture, TopIndexStopsAtTheLastPage) {
    list.SetTopIndex(45);
    EXPECT_EQ(list.TopIndex(), 40);
    list.SetTopIndex(5);
    EXPECT_EQ(list.TopIndex(), 5);
    list.SetTopIndex(50);
    EXPECT_EQ(list.TopIndex(), 5);
}

TEST_F(ListBoxFixture, UserSelectionDrawsSelectedRowBeforeReportingIt) {
    list.OnClick = [this] {
        ++clicks;
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back(), std::make_pair(list.ItemIndex(), true));
    };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 3 * 15 + 2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 3 * 15 + 2));
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.ItemIndex(), 49);
    EXPECT_EQ(list.TopIndex(), 40);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ListBoxFixture, PaintDrawsOnlyVisibleRows) {
    QImage image(200, 150, QImage::Format_RGB32);
    QPainter painter(&image);
    list.SetTopIndex(20);
    drawn.clear();
    list.DrawVisibleInto(painter);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().first, 20);
    EXPECT_LE(drawn.back().first, 30);
}

TEST(RzLabel, StylesDrawTheirEdges) {
    TRzLabel label;
    label.setFont([] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(16);
        f.setBold(true);
        return f;
    }());
    label.SetCaption("I");
    label.resize(20, 20);
    auto render = [&](TTextStyle style) {
        label.SetTextStyle(style);
        return label.grab().toImage();
    };
    const QImage flat = render(TTextStyle::tsNone);
    const QImage raised = render(TTextStyle::tsRaised);
    const QImage recessed = render(TTextStyle::tsRecessed);
    EXPECT_NE(flat, raised);
    EXPECT_NE(raised, recessed);
    // Find the caption's leftmost dark column in the flat image: raised shows a light edge
    // just up-left of it, recessed a dark one.
    int x0 = -1;
    int y0 = -1;
    for (int y = 0; y < flat.height() && x0 < 0; ++y) {
        for (int x = 0; x < flat.width(); ++x) {
            if (qGray(flat.pixel(x, y)) < 60) {
                x0 = x;
                y0 = y;
                break;
            }
        }
    }
    ASSERT_GE(x0, 1);
    ASSERT_GE(y0, 1);
    EXPECT_EQ(QColor(raised.pixel(x0 - 1, y0 - 1)), QColor(Qt::white));
    EXPECT_EQ(QColor(recessed.pixel(x0 - 1, y0 - 1)), QColor(128, 128, 128));
    const int repaints = label.StyleRepaints();
    label.SetTextStyle(TTextStyle::tsRecessed);
    EXPECT_EQ(label.StyleRepaints(), repaints);
}
} // namespace
