/*
 * Exercises the platform layer under the forms: error texts and their box, cp1252 conversion, Qt's
 * Italian texts, and the header, list box and label controls. Controls are driven by direct calls
 * or by synthetic mouse and key events, and callbacks record what happened into local or fixture
 * variables. The error reporter and Qt's message handler outlive a single test, so tests that
 * replace them put them back before their locals go away. Table-driven cases cover the full-stop
 * rule and the row rectangles.
 */
#include "CaseName.h"
#include "TempDir.h"
#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/Header.h"
#include "platform/ListBox.h"
#include "platform/RzLabel.h"
#include "program/Error.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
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

// The last byte decides: a full stop is added when its code is above 0x2E. So "dir/" (0x2F) gains
// one, while "a," (0x2C) and "x'" (0x27) stay as they are. The byte 0xE0 must count as 224; read
// as a signed char it would be -32 and get no stop. Empty text stays empty.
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

// The first call throws, yet control comes back and the second call runs its body, which sets
// after. The reported text has passed through the full-stop rule.
TEST(ErrorBox, GuardReportsAndSwallows) {
    std::vector<std::string> seen;
    SetErrorReporter([&](const QString& t) { seen.push_back(t.toStdString()); });
    bool after = false;
    RunGuarded([] { throw std::runtime_error("Unable to insert a line"); });
    RunGuarded([&] { after = true; });
    // The reporter holds a reference to the local seen, so it must be removed before the test
    // returns.
    SetErrorReporter({});
    EXPECT_EQ(seen, std::vector<std::string>{"Unable to insert a line."});
    EXPECT_TRUE(after);
}

// The real box, closed by a queued press of OK: a file name with markup is shown as written.
TEST(ErrorBox, BoxShowsTheTextAsWritten) {
    QString shown;
    // Starting from RichText means the final PlainText can only have been read from the box.
    Qt::TextFormat format = Qt::RichText;
    // This has to be queued before ReportError, which blocks in the box's own event loop; the
    // timer fires inside that loop and presses OK so that the call can return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    ReportError(ZiploError::AboutFile("Cannot open file %s", "<b>a</b>.txt"));
    EXPECT_EQ(shown, QStringLiteral("Cannot open file <b>a</b>.txt."));
    EXPECT_EQ(format, Qt::PlainText);
}

// The parts of a message are decoded apart: cp1252 text around a file system (UTF-8) name.
TEST(ErrorBox, FileNameKeepsTheFileSystemEncoding) {
    // The same letter is written in two encodings: one byte E0 in the message, two bytes C3 A0 in
    // the name. Decoding the joined string as cp1252 would turn the name's letter into two
    // characters.
    const ZiploError error = ZiploError::AboutFile("Localit\xE0 %s", "/citt\xC3\xA0/x");
    EXPECT_EQ(ErrorText(error), QString::fromUtf8("Localit\u00E0 /citt\u00E0/x."));
    EXPECT_EQ(ErrorText(ZiploError("citt\xE0")), QString::fromUtf8("citt\u00E0."));
}

TEST(AnsiText, EveryByteRoundTrips) {
    std::string all;
    // Counting from 1 leaves out the zero byte; the 255 others must survive the trip, including
    // the few to which cp1252 assigns no character.
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
    // Bytes 80 and 92 tell cp1252 from Latin-1, where they are control codes rather than the euro
    // sign and the curly apostrophe.
    EXPECT_EQ(FromAnsi("\x80\xE0\x92"), QString::fromUtf8("\u20AC\u00E0\u2019"));
    // A letter with no cp1252 code is replaced by a question mark, so this direction can lose
    // text.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("\u0141")), "?");
}

// The visible texts of a menu's actions, without mnemonics and shortcuts.
QStringList MenuTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            // An action text such as "&Copia\tCtrl+C" is cut down to "Copia": the ampersand goes,
            // then only the part before the tab is kept.
            texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        }
    }
    return texts;
}

// The application object loads Qt's Italian texts at start-up, whatever the locale (the tests
// run under C.UTF-8): the edit boxes' own menu and the standard buttons read in Italian.
TEST(QtTranslations, EditMenuAndStandardButtonsReadItalian) {
    const QString file = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                             .filePath(QStringLiteral("qtbase_it.qm"));
    ASSERT_TRUE(QFile::exists(file)) << "scripts/setup installs qt6-translations-l10n";
    TEdit edit;
    edit.SetText("Roma");
    // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = MenuTexts(*menu);
    for (const char* expected : {"Copia", "Incolla", "Seleziona tutto", "Annulla"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
            << expected << " in " << texts.join(u'|').toStdString();
    }
    EXPECT_FALSE(texts.contains(QStringLiteral("Copy")));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
              QStringLiteral("Annulla"));
}

// Without the file the program runs as it would without translations: nothing is reported.
TEST(QtTranslations, MissingFileIsSilent) {
    const TempDir empty;
    std::vector<std::string> errors;
    SetErrorReporter([&](const QString& t) { errors.push_back(t.toStdString()); });
    // Qt takes a plain function pointer as handler, so the lambda can't capture; a static can be
    // used without capture. It is set to zero again below because its initialiser runs only once,
    // even if the test is repeated in one process.
    static int messages = 0;
    messages = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString&) { ++messages; });
    const bool loaded = LoadQtTranslations(*QCoreApplication::instance(),
                                           QString::fromStdString(empty.Path().string()));
    // The former handler and an empty reporter go back before the checks, so that later output
    // follows its usual way.
    qInstallMessageHandler(previous);
    SetErrorReporter({});
    EXPECT_FALSE(loaded);
    EXPECT_EQ(messages, 0);
    EXPECT_TRUE(errors.empty());
}

// The last section ignores the width it was given: 492 - (300 + 50 + 70) leaves 72, not 5. The
// remainder isn't held at zero either: with the first section at 480 it is 492 - 600 = -108.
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
    // The press lands at x = 100, the border between the first two sections. Dragging it to 140
    // makes section 0 140 wide.
    QTest::mousePress(&header, Qt::LeftButton, {}, QPoint(100, 10));
    // Built by hand so that the event carries the left button as held down during the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(140, 10), QPointF(140, 10), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&header, &move);
    // Nothing is reported during the drag; the release below brings the one event with the final
    // width.
    EXPECT_TRUE(sized.empty());
    QTest::mouseRelease(&header, Qt::LeftButton, {}, QPoint(140, 10));
    EXPECT_EQ(sized, (std::vector<std::pair<int, int>>{{0, 140}}));
}

// Fifty rows, "ROW 100" to "ROW 149", in a box ten rows tall, so the last page starts at row 40.
// The callbacks are set after loading, so clicks and drawn start without anything from the load
// itself.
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
    // Row index and selected flag of each draw call, in the order the calls came.
    std::vector<std::pair<int, bool>> drawn;
};

// Text search ignores case: "row 112" finds index 12. A search that fails returns -1 and keeps the
// selection, and clearing with -1 draws nothing. The drawn list is read without running the event
// loop, so the rows must be drawn within the calls themselves.
TEST_F(ListBoxFixture, ProgramSelectionsRaiseNoClickButDrawTheRow) {
    list.SetItemIndex(7);
    EXPECT_EQ(list.SelectString("row 112"), 12);
    EXPECT_EQ(list.SelectString("nothing"), -1);
    EXPECT_EQ(list.ItemIndex(), 12);
    list.SetItemIndex(-1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(drawn, (std::vector<std::pair<int, bool>>{{7, true}, {12, true}}));
}

// With 50 rows and 10 in view, 45 is brought back to 40. An index of 50 is past the last row and
// is ignored rather than clamped, so the top stays at 5.
TEST_F(ListBoxFixture, TopIndexStopsAtTheLastPage) {
    list.SetTopIndex(45);
    EXPECT_EQ(list.TopIndex(), 40);
    list.SetTopIndex(5);
    EXPECT_EQ(list.TopIndex(), 5);
    list.SetTopIndex(50);
    EXPECT_EQ(list.TopIndex(), 5);
}

TEST_F(ListBoxFixture, UserSelectionDrawsSelectedRowBeforeReportingIt) {
    // Replaces the fixture's handler to check the order: by the time a click is reported, the last
    // row drawn must be the current one, in its selected state.
    list.OnClick = [this] {
        ++clicks;
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back(), std::make_pair(list.ItemIndex(), true));
    };
    // y = 47 falls in row 3, which covers 45 to 59. The second click on the same row is reported
    // too, and so is the End key, which makes three.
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
    // Drops whatever scrolling recorded, leaving only the draws made by DrawVisibleInto.
    drawn.clear();
    list.DrawVisibleInto(painter);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().first, 20);
    // Ten full rows from 20 end at 29; one more is tolerated at the bottom edge.
    EXPECT_LE(drawn.back().first, 30);
}

// Row rectangles are computed wide: a row hundreds of millions of rows from the top one (15
// pixels each would pass INT_MAX) gets a rectangle just outside the viewport on its side.
struct RowRectCase {
    const char* name;
    int index;
    int top;
    int expectedTop;
};

class RowRect : public testing::TestWithParam<RowRectCase> {};

TEST_P(RowRect, StaysWithinTheViewOrJustOutside) {
    // In a view 150 high a row's top is (index - top) * 15, held between -15 and 150. Row 25 under
    // top 20 gives 75.
    const QRect rect = TListBox::RowRect(GetParam().index, GetParam().top, 200, 150);
    EXPECT_EQ(rect, QRect(0, GetParam().expectedTop, 200, TListBox::ItemHeight));
}

constexpr int IntMax = std::numeric_limits<int>::max();
// 143165577 is the first distance whose product with 15, 2147483655, passes INT_MAX. IntMax - 1 is
// the last index a list of IntMax rows can have.
INSTANTIATE_TEST_SUITE_P(Platform, RowRect,
                         testing::Values(RowRectCase{"TopRow", 20, 20, 0},
                                         RowRectCase{"Visible", 25, 20, 75},
                                         RowRectCase{"PartlyVisibleAtTheBottom", 29, 20, 135},
                                         RowRectCase{"JustBelow", 30, 20, 150},
                                         RowRectCase{"JustAbove", 19, 20, -15},
                                         RowRectCase{"FarBelow", 143165577, 0, 150},
                                         RowRectCase{"FarBelowALowTop", 300000000, 5, 150},
                                         RowRectCase{"FarAbove", 0, 143165577, -15},
                                         RowRectCase{"LastOfIntMaxRows", IntMax - 1, 0, 150},
                                         RowRectCase{"FirstSeenFromTheLast", 0, IntMax - 1, -15}),
                         CaseName{});

// A list counts its rows in an int: its store never takes more.
TEST(ListBox, StoreTakesNoMoreRowsThanTheListCanAddress) {
    const TListBox list;
    EXPECT_LE(list.Items().MaxRows(), static_cast<std::size_t>(IntMax));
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
    // The order matters for the end of the test: the label is left in the recessed style.
    const QImage flat = render(TTextStyle::tsNone);
    const QImage raised = render(TTextStyle::tsRaised);
    const QImage recessed = render(TTextStyle::tsRecessed);
    EXPECT_NE(flat, raised);
    EXPECT_NE(raised, recessed);
    // Find the caption's leftmost dark column in the flat image: raised shows a light edge
    // just up-left of it, recessed a dark one.
    int x0 = -1;
    int y0 = -1;
    // Rows are scanned from the top and each from the left, so the hit is the top left dark pixel.
    // The break leaves only the inner loop; the x0 < 0 condition stops the outer one.
    for (int y = 0; y < flat.height() && x0 < 0; ++y) {
        for (int x = 0; x < flat.width(); ++x) {
            if (qGray(flat.pixel(x, y)) < 60) {
                x0 = x;
                y0 = y;
                break;
            }
        }
    }
    // Stops the test if no dark pixel was found (-1) or if the pixel up-left of it would lie
    // outside the image.
    ASSERT_GE(x0, 1);
    ASSERT_GE(y0, 1);
    EXPECT_EQ(QColor(raised.pixel(x0 - 1, y0 - 1)), QColor(Qt::white));
    EXPECT_EQ(QColor(recessed.pixel(x0 - 1, y0 - 1)), QColor(128, 128, 128));
    // Setting the style the label already has must not count as another repaint.
    const int repaints = label.StyleRepaints();
    label.SetTextStyle(TTextStyle::tsRecessed);
    EXPECT_EQ(label.StyleRepaints(), repaints);
}
} // namespace
