#include "FormFixture.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/Header.h"
#include "platform/ListBox.h"

#include <QImage>
#include <QPainter>

namespace {
class TableView : public FormFixture {
protected:
    QImage Rows() {
        m_form->CAPLB->RepaintNow();
        return m_form->CAPLB->viewport()->grab().toImage();
    }
    static bool HasInk(const QImage& image, int x0, int x1, int y0, int y1, QColor background) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const QColor c(image.pixel(x, y));
                if (c != background && c != ToQColor(clSilver)) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(TableView, LongFieldIsCutAtItsColumnEdge) {
    m_dir.Write("localita.txt", std::string(80, 'W') + "\t\t\t\r\nA\r\n");
    TCapForm& f = Start();
    const QImage img = Rows();
    const QColor white(Qt::white);
    EXPECT_TRUE(HasInk(img, 290, 299, 1, 15, white));
    // Nothing of the first field spills into the empty second column.
    EXPECT_FALSE(HasInk(img, 300, 348, 1, 15, white));
    // Grid: the divider after column 1 and the row's top line are silver.
    EXPECT_EQ(QColor(img.pixel(299, 7)), ToQColor(clSilver));
    EXPECT_EQ(QColor(img.pixel(150, 15)), ToQColor(clSilver));
    // A row without TAB shows its text in the fourth column only.
    EXPECT_FALSE(HasInk(img, 0, 298, 16, 30, white));
    EXPECT_TRUE(HasInk(img, 421, 440, 16, 30, white));
    (void)f;
}

// The row's text, pixel for pixel, is the text drawn by hand with its line's top one pixel
// below the row's top.
TEST_F(TableView, TextSitsOnePixelBelowRowTopWithTheDefaultFont) {
    m_dir.Write("localita.txt", "ROMA\t00184\tRM\t\r\n");
    TCapForm& f = Start();
    const QFont font = f.CAPLB->Font().ToQFont();
    const QFontMetrics metrics(font);
    // 13 with the original face; the substitute's 12 is centred one pixel down as well.
    ASSERT_GE(metrics.height(), 12);
    ASSERT_LE(metrics.height(), 13);
    const QImage shown = Rows().convertToFormat(QImage::Format_RGB32);
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(3, 1 + metrics.ascent(), QStringLiteral("ROMA"));
    }
    // Inside the first cell, below the row's grid line.
    const QRect cell(0, 1, 298, TListBox::ItemHeight - 1);
    EXPECT_EQ(shown.copy(cell), expected.copy(cell));
}

TEST_F(TableView, SelectedRowUsesHighlightColours) {
    m_dir.Write("localita.txt", "ROMA\t00184\tRM\t\r\nMILANO\t20121\tMI\t\r\n");
    TCapForm& f = Start();
    f.Ed1->SetText("mil");
    const QImage img = Rows();
    EXPECT_EQ(QColor(img.pixel(250, 22)), ToQColor(clHighlight));
    EXPECT_EQ(QColor(img.pixel(250, 7)), QColor(Qt::white));
    EXPECT_EQ(QColor(img.pixel(299, 22)), ToQColor(clSilver));
}

TEST_F(TableView, HeaderDragRepaintsWithNewColumnEdges) {
    m_dir.Write("localita.txt", std::string(80, 'W') + "\t\t\t\r\n");
    TCapForm& f = Start();
    f.Header1Sized(0, 100);
    const QImage img = Rows();
    EXPECT_EQ(QColor(img.pixel(99, 7)), ToQColor(clSilver));
    EXPECT_FALSE(HasInk(img, 101, 148, 1, 15, QColor(Qt::white)));
}

TEST_F(TableView, ListColourFillsRowsAndEmptyArea) {
    m_dir.Write("localita.txt", "ROMA\t00184\tRM\t\r\n");
    m_dir.Write("ZIPLO.INI", "[Impostazioni generali]\r\nColore sfondo lista=65280\r\n");
    Start();
    const QImage img = Rows();
    EXPECT_EQ(QColor(img.pixel(250, 7)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(img.pixel(250, 60)), QColor(0, 255, 0));
}
} // namespace
