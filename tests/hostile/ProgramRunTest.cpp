// One ordinary session of the program, as scripts/leakcheck runs it under valgrind: a start,
// a search, a switch (also one that fails), a search, a copy and a close.

#include "FormFixture.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

class ProgramRun : public FormFixture {};

TEST_F(ProgramRun, StartSwitchSearchCopyClose) {
    m_dir.Write("localita.txt", "RAVENNA\t48100\tRA\t0544\r\nROMA\t00184\tRM\t06\r\n");
    m_dir.Write("roma.txt", "ANGELO (VIA DELL')\t00186\tRM\t\r\n"
                            "CAVOUR (VIA)\t00184\tRM\tdispari 1-99\r\n");
    TCapForm& f = Start();
    QTest::keyClicks(f.Ed1, QStringLiteral("rom"));
    EXPECT_EQ(f.l0->Text(), "ROMA");
    f.SB2->click();

    Choose(1);
    Choose(21);
    QTest::keyClicks(f.Ed1, QStringLiteral("cav"));
    EXPECT_EQ(f.l0->Text(), "CAVOUR (VIA)");
    f.SB2->click();
    f.l1DblClick();
    QTest::keyClick(f.CAPLB, Qt::Key_Home);
    f.CAPLB->RepaintNow();
    Close();
    // Windows are never "lost" to a leak checker (Qt lists them all), so check here that none
    // outlives the main window.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());

    EXPECT_EQ(m_errors, Strings{"Cannot open file ancona.txt."});
    EXPECT_EQ(m_clipboard, (Strings{"00184 ROMA RM\r\n", "VIA CAVOUR\r\n00184 RM\r\n"}));
    EXPECT_NE(Ini().find("Posizione=0 173 64 351 500"), std::string::npos);
}
} // namespace
