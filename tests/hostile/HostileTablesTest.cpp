// Hostile table files through the real window: start-up, list switching, drawing, search, copy.

#include "CaseName.h"
#include "FileIdentity.h"
#include "FormFixture.h"
#include "Unprivileged.h"
#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/Header.h"
#include "platform/ListBox.h"
#include "program/Error.h"
#include "program/ProgramDir.h"
#include "tables/RowStore.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr std::size_t HugeBytes = std::size_t{200} << 20;

const Strings LayoutHeader{"Localit\xE0", "CAP", "Prov.", "Note"};
const Strings LocalityHeader{"Localit\xE0", "CAP", "Prov.", "Prefisso tel."};
const Strings StreetHeader{"Via/Piazza", "CAP", "Prov.", "Note"};

const char* const Localities = "RAVENNA\t48100\tRA\t0544\r\n"
                               "ROMA\t00184\tRM\t06\r\n"
                               "ROVIGO\t45100\tRO\t0425\r\n";
const char* const Streets = "ANGELO (VIA DELL')\t00186\tRM\t\r\n"
                            "CAVOUR (VIA)\t00184\tRM\tdispari 1-99\r\n"
                            "FIORI (PIAZZA DEI)\t00186\tRM\t\r\n";

// A file of `size` bytes: `head`, then `filler` repeated, then `tail`, written a chunk at a time.
void WriteLongFile(const std::string& path, std::size_t size, std::string_view head,
                   std::string_view filler, std::string_view tail) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head;
    std::string chunk;
    while (chunk.size() < (std::size_t{1} << 20)) {
        chunk.append(filler);
    }
    for (std::size_t left = size - head.size() - tail.size(); left > 0;) {
        const std::size_t n = std::min(chunk.size(), left);
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    out << tail;
    ASSERT_TRUE(out.good());
}

// Peak resident memory since the last reset, in bytes.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
std::size_t PeakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return 0;
}
std::size_t CurrentMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return 0;
}

class HostileTables : public FormFixture {
protected:
    QImage Rows() {
        m_form->CAPLB->RepaintNow();
        return m_form->CAPLB->viewport()->grab().toImage();
    }
    // Anything but the background and the silver grid between columns x0..x1 of the first row.
    static bool HasInk(const QImage& image, int x0, int x1, QColor background) {
        for (int y = 1; y < TListBox::ItemHeight; ++y) {
            for (int x = x0; x < x1; ++x) {
                const QColor c(image.pixel(x, y));
                if (c != background && c != ToQColor(clSilver)) {
                    return true;
                }
            }
        }
        return false;
    }
    std::string FullPath(const char* name) const {
        return (fs::canonical(m_dir.Path()) / name).string();
    }
};

// One row of hundreds of megabytes: read whole, drawn only where it shows, searched, selected
// and copied, with memory near the table's own size.
TEST_F(HostileTables, TableWithoutAnyLineEndIsOneHugeRow) {
    const std::string tail = "\t00184\tRM\tNOTE";
    WriteLongFile(m_dir.File("localita.txt"), HugeBytes, "ROMA ", "ABCDEFGHIJ KLMNOPQRSTUVWXYZ ",
                  tail);
    ResetPeakMemory();
    const std::size_t before = CurrentMemory();

    TCapForm& f = Start();
    EXPECT_EQ(f.C1->Caption(), "(1 voci)");
    EXPECT_EQ(f.CB1->currentIndex(), 0);
    ASSERT_EQ(f.CAPLB->Count(), 1);
    EXPECT_EQ(f.CAPLB->Items().Row(0).size(), HugeBytes);

    // The first field is cut at its column's edge; the next column shows its own text.
    const QImage img = Rows();
    const QColor white(Qt::white);
    EXPECT_TRUE(HasInk(img, 3, 299, white));
    EXPECT_TRUE(HasInk(img, 300, 348, white));
    EXPECT_EQ(f.DrawnRow().Cap, "00184");
    EXPECT_EQ(f.DrawnRow().Extra, "NOTE");
    EXPECT_EQ(f.DrawnRow().Place.size(), HugeBytes - tail.size());

    f.Ed1->SetText("roma abc");
    EXPECT_EQ(f.CAPLB->ItemIndex(), 0);
    // The detail field holds what an edit box can take of the field.
    const std::string shown = f.l0->Text();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(f.l0->maxLength()));
    EXPECT_EQ(shown, f.CAPLB->Items().Row(0).substr(0, shown.size()));
    EXPECT_EQ(f.l1->Text(), "00184");
    EXPECT_EQ(f.l2->Text(), "RM");
    ASSERT_TRUE(f.SB2->isEnabled());
    f.SB2->click();
    ASSERT_EQ(m_clipboard.size(), 1u);
    EXPECT_EQ(m_clipboard[0], "00184 " + shown + " RM\r\n");

    f.Ed1->SetText("x");
    EXPECT_EQ(f.CAPLB->ItemIndex(), 0);
    Close();
    EXPECT_TRUE(m_errors.empty());
    const std::size_t grown = PeakMemory() - before;
#ifndef ZIPLO_HOSTILE_SANITIZED
    // The table itself and the drawn row's copy of its fields, plus room for the window; no
    // converted copy of the whole row.
    EXPECT_LT(grown, 2 * HugeBytes + (std::size_t{120} << 20));
#else
    // The sanitizers' shadow memory and quarantine outweigh the program's own.
    static_cast<void>(grown);
#endif
}

// Every byte value: the table ends at the NUL; the bytes before it are rows, drawn, searched
// and copied without loss through the edit box and the clipboard.
TEST_F(HostileTables, EveryByteValueUpToTheNulIsKept) {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    for (int b = 0x01; b <= 0x7F; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    for (int b = 0x00; b <= 0xFF; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    m_dir.Write("localita.txt", bytes);
    // 80..FF 01..08 TAB | LF | 0B 0C | CR | 0E..7F | NUL: nothing after it counts.
    const std::string row0 = bytes.substr(0, 128 + 9);
    const std::string row1 = "\x0B\x0C";
    const std::string row2 = bytes.substr(128 + 13, 0x7F - 0x0E + 1);

    TCapForm& f = Start();
    EXPECT_EQ(f.C1->Caption(), "(3 voci)");
    ASSERT_EQ(f.CAPLB->Count(), 3);
    EXPECT_EQ(f.CAPLB->Items().Row(0), row0);
    EXPECT_EQ(f.CAPLB->Items().Row(1), row1);
    EXPECT_EQ(f.CAPLB->Items().Row(2), row2);
    Rows();

    const struct {
        std::string text;
        int row;
    } searches[] = {{"\x80\x81\x82", 0}, {"\x0B", 1}, {"\x0E\x0F", 2}, {"\xE0", -1}, {"\x7F", -1}};
    for (const auto& search : searches) {
        f.Ed1->SetText("");
        f.Ed1->SetText(search.text);
        EXPECT_EQ(f.CAPLB->ItemIndex(), search.row) << testing::PrintToString(search.text);
    }

    f.CAPLB->SetItemIndex(0);
    const std::string place = row0.substr(0, row0.size() - 1);
    EXPECT_EQ(f.l0->Text(), place);
    f.SB2->click();
    ASSERT_EQ(m_clipboard.size(), 1u);
    EXPECT_EQ(m_clipboard[0], " " + place + " \r\n");
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(HostileTables, TableStartingWithNulIsEmpty) {
    std::string bytes;
    for (int b = 0x00; b <= 0xFF; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    m_dir.Write("localita.txt", bytes);
    TCapForm& f = Start();
    EXPECT_EQ(f.CB1->currentIndex(), 0);
    EXPECT_EQ(f.CAPLB->Count(), 0);
    EXPECT_EQ(f.C1->Caption(), "(0 voci)");
    f.Ed1->SetText("a");
    EXPECT_EQ(f.CAPLB->ItemIndex(), -1);
    EXPECT_TRUE(m_errors.empty());
}

// Two million empty rows, with each kind of line end: all counted, none matches a search, and
// moving to the last one works.
struct LineEndCase {
    const char* name;
    const char* lineEnd;
};
void PrintTo(const LineEndCase& c, std::ostream* os) {
    *os << c.name;
}

class ManyEmptyLines : public HostileTables, public testing::WithParamInterface<LineEndCase> {};

TEST_P(ManyEmptyLines, AreCountedAndNeverFound) {
    constexpr int Total = 2000000;
    const std::string lineEnd = GetParam().lineEnd;
    std::string bytes;
    bytes.reserve(Total * lineEnd.size());
    for (int i = 0; i < Total; ++i) {
        bytes += lineEnd;
    }
    m_dir.Write("localita.txt", Localities);
    m_dir.Write("roma.txt", bytes);
    TCapForm& f = Start();
    Choose(21);
    EXPECT_EQ(f.C1->Caption(), "(2000000 voci)");
    EXPECT_EQ(f.CAPLB->Count(), Total);
    for (const char* text : {"a", " ", "\t"}) {
        f.Ed1->SetText(text);
        EXPECT_EQ(f.CAPLB->ItemIndex(), -1) << testing::PrintToString(text);
    }
    f.CAPLB->setFocus();
    QTest::keyClick(f.CAPLB, Qt::Key_End);
    EXPECT_EQ(f.CAPLB->ItemIndex(), Total - 1);
    EXPECT_EQ(f.CAPLB->TopIndex(), Total - f.CAPLB->VisibleRows());
    EXPECT_EQ(f.l0->Text(), "");
    EXPECT_FALSE(f.SB2->isEnabled());
    Rows();
    // And back to a small table.
    Choose(0);
    EXPECT_EQ(f.C1->Caption(), "(3 voci)");
    EXPECT_TRUE(m_errors.empty());
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ManyEmptyLines,
                         testing::Values(LineEndCase{"CrLf", "\r\n"}, LineEndCase{"Lf", "\n"},
                                         LineEndCase{"Cr", "\r"}),
                         CaseName{});

// The table file goes away (replaced by a directory, or removed) between two switches: the
// switch reports the bare name, empties the list and keeps the previous header and count.
struct VanishCase {
    const char* name;
    bool directory;
};
void PrintTo(const VanishCase& c, std::ostream* os) {
    *os << c.name;
}

class VanishingTable : public HostileTables, public testing::WithParamInterface<VanishCase> {};

TEST_P(VanishingTable, SwitchReportsBareNameAndKeepsThePreviousState) {
    const bool directory = GetParam().directory;
    m_dir.Write("localita.txt", Localities);
    m_dir.Write("roma.txt", Streets);
    TCapForm& f = Start();
    Choose(21);
    EXPECT_EQ(f.C1->Caption(), "(3 voci)");
    Choose(0);
    f.Ed1->SetText("rov");
    ASSERT_EQ(f.l0->Text(), "ROVIGO");

    fs::remove(m_dir.Path() / "roma.txt");
    if (directory) {
        fs::create_directory(m_dir.Path() / "roma.txt");
    }
    Choose(21);
    EXPECT_EQ(m_errors, Strings{"Cannot open file roma.txt."});
    EXPECT_EQ(f.CAPLB->Count(), 0);
    EXPECT_EQ(f.CB1->currentIndex(), 21);
    EXPECT_EQ(f.C1->Caption(), "(3 voci)");
    EXPECT_EQ(HeaderCaptions(), LocalityHeader);
    EXPECT_EQ(f.Label2->Caption(), "Localit\xE0:");
    EXPECT_EQ(f.l0->Text(), "ROVIGO");
    EXPECT_EQ(f.Ed1->Text(), "rov");
    Rows();

    // The program goes on: the same entry again fails the same way, another one works.
    Choose(21);
    EXPECT_EQ(m_errors.size(), 2u);
    Choose(0);
    EXPECT_EQ(f.C1->Caption(), "(3 voci)");
    EXPECT_EQ(f.CAPLB->Count(), 3);
    Close();
    EXPECT_EQ(m_errors.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Replaced, VanishingTable,
                         testing::Values(VanishCase{"ByRemoval", false},
                                         VanishCase{"ByDirectory", true}),
                         CaseName{});

// "localita.txt" exists but may not be read: the start-up load fails with the full path and
// start-up stops there, before the count and the clock.
TEST_F(HostileTables, UnreadableLocalityTableStopsStartUpWithFullPath) {
    const std::string path = m_dir.Write("localita.txt", Localities);
    ::chmod(path.c_str(), 0200);
    {
        const AsUnprivilegedFileUser user;
        ASSERT_TRUE(user.Refused());
        Start();
    }
    TCapForm& f = *m_form;
    EXPECT_EQ(m_errors, Strings{"Cannot open file " + FullPath("localita.txt") + "."});
    EXPECT_EQ(f.CB1->currentIndex(), 0);
    EXPECT_EQ(f.CAPLB->Count(), 0);
    EXPECT_EQ(f.C1->Caption(), "(0 voci)");
    EXPECT_TRUE(m_waits.empty());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(w->isVisible() && w->inherits("TSplashForm"));
    }
    // The window goes on and still saves at the end.
    f.Ed1->SetText("r");
    Close();
    EXPECT_EQ(m_errors.size(), 1u);
    EXPECT_NE(Ini().find("Posizione=0 173 64 351 500"), std::string::npos);
}

// The same in a program directory whose name is not plain ASCII: the full path reads as the
// file system spells it.
TEST_F(HostileTables, UnreadableTableInAnAccentedDirectoryIsNamedAsWritten) {
    const fs::path dir = m_dir.Path() / "citt\xC3\xA0";
    fs::create_directory(dir);
    const std::string path = (dir / "localita.txt").string();
    std::ofstream(path, std::ios::binary) << Localities;
    ::chmod(path.c_str(), 0200);
    SetProgramPath((dir / "ziplo").string());
    {
        const AsUnprivilegedFileUser user;
        ASSERT_TRUE(user.Refused());
        Start();
    }
    EXPECT_EQ(m_errors,
              Strings{"Cannot open file " + (fs::canonical(dir) / "localita.txt").string() + "."});
    EXPECT_NE(m_errors.at(0).find("/citt\xC3\xA0/localita.txt."), std::string::npos);
}

// The same refusal where the file is read, in a child process that runs as "nobody": the named
// file is reported as given, and the rows already held stay.
TEST(HostileTableFile, UnreadableFileLeavesTheStoreUntouched) {
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    const std::string path = dir.Write("localita.txt", Localities);
    for (const mode_t mode : {0200, 0000}) {
        ::chmod(path.c_str(), mode);
        const ChildOutcome outcome = RunUnprivileged([path] {
            RowStore store;
            store.LoadFromBytes("A\r\nB\r\n");
            try {
                store.LoadFromFile(path);
            } catch (const ZiploError&) {
                if (store.Count() != 2 || store.Row(1) != "B") {
                    throw std::runtime_error("the failed load changed the rows");
                }
                throw;
            }
        });
        EXPECT_EQ(outcome.exitCode, 1) << outcome.message;
        EXPECT_EQ(outcome.message, "Cannot open file " + path);
    }
}
} // namespace
