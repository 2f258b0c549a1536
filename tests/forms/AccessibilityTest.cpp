// The main window as a screen reader sees it through Qt's accessibility interfaces.
#include "CaseName.h"
#include "FormFixture.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/ListBoxAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {
const char* const Localities = "FORL\xCC\t47121\tFC\t0543\r\n"
                               "ROMA\t00184\tRM\t06\r\n"
                               "ROMANO\t24058\tBG\t\r\n"
                               "ROVIGO\t45100\tRO\t0425\r\n";
// The rows shown after Choose(21). In the second one the kind of street stands in brackets after
// the name, which the copy command turns round into "VIA CAVOUR".
const char* const Streets = "ANGELO (VIA DELL')\t00186\tRM\t\r\n"
                            "CAVOUR (VIA)\t00184\tRM\tdispari 1-99\r\n";

// Qt keeps ownership of the interface it returns, so callers must not delete it. The result is
// null for an object that has none.
QAccessibleInterface* Iface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The marker tells a missing interface apart from one whose name is empty.
QString Name(QObject* object) {
    QAccessibleInterface* iface = Iface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
}

// Null if the list does not present itself as a table. The list itself must have an interface, as
// the result of Iface is used unchecked.
QAccessibleTableInterface* Table(TCapForm& f) {
    return Iface(f.CAPLB)->tableInterface();
}

// What an update handler saw of one event: its kind and the object it was about.
struct Seen {
    // Plain values are copied out during the event, because a cell's interface may be gone by the
    // time a test looks.
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

// Writes the two data files, then lets a test start the window and record the events the list
// sends. Listen is called after the preparing steps, so that their events stay out of the record.
class Accessibility : public FormFixture {
protected:
    // The files must be in place before Start. A test that needs other rows overwrites them first.
    void SetUp() override {
        FormFixture::SetUp();
        m_dir.Write("localita.txt", Localities);
        m_dir.Write("roma.txt", Streets);
    }
    // The sink captures this fixture, so it is taken away before anything is torn down.
    void TearDown() override {
        StopListening();
        FormFixture::TearDown();
    }

    // The window as the active one, so that the keyboard focus is real.
    TCapForm& StartActive() {
        TCapForm& f = Start();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    // What the list tells assistive technology, taken before Qt (inactive offscreen) drops it.
    void Listen() {
        // An event may come without an interface. It is then recorded with no role and an empty
        // name, and CellEvents passes over it.
        SetListBoxEventSink([this](QAccessibleEvent& event) {
            QAccessibleInterface* iface = event.accessibleInterface();
            m_seen.push_back({event.type(), iface ? iface->role() : QAccessible::NoRole,
                              iface ? iface->text(QAccessible::Name) : QString()});
        });
    }
    void StopListening() { SetListBoxEventSink({}); }
    // The events of a kind about the list's cells, by the names of the cells.
    std::vector<QString> CellEvents(QAccessible::Event type) const {
        // Names come in order of arrival, one for each event, so a repeated announcement shows up
        // as a duplicate. The role filter drops events about the list as a whole.
        std::vector<QString> names;
        for (const Seen& seen : m_seen) {
            if (seen.type == type && seen.role == QAccessible::Cell) {
                names.push_back(seen.name);
            }
        }
        return names;
    }

    // Grows until a test clears it; Listen does not empty it.
    std::vector<Seen> m_seen;
};

struct NameCase {
    const char* name;
    // A function and not a pointer, since the parameters are built before any window exists.
    std::function<QWidget*(TCapForm&)> control;
    const char* accessibleName; // UTF-8
    QAccessible::Role role;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of the
// struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class EachControl : public Accessibility, public testing::WithParamInterface<NameCase> {};

// Every control carries the name a sighted user reads beside it, or says what it does.
TEST_P(EachControl, HasTheNameShownBesideItAndItsRole) {
    TCapForm& f = Start();
    QWidget* control = GetParam().control(f);
    QAccessibleInterface* iface = Iface(control);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(GetParam().accessibleName));
    EXPECT_EQ(iface->role(), GetParam().role);
}

// The expected names leave out the colon shown on screen: the label reads "CAP:", the field is
// named "CAP". The grow button has no tooltip, so its name has to come from somewhere else.
INSTANTIATE_TEST_SUITE_P(
    Accessibility, EachControl,
    testing::Values(NameCase{"SearchBox", [](TCapForm& f) -> QWidget* { return f.Ed1; },
                             "Localit\xC3\xA0 o via", QAccessible::EditableText},
                    NameCase{"Place", [](TCapForm& f) -> QWidget* { return f.l0; },
                             "Localit\xC3\xA0", QAccessible::EditableText},
                    NameCase{"Cap", [](TCapForm& f) -> QWidget* { return f.l1; }, "CAP",
                             QAccessible::EditableText},
                    NameCase{"Province", [](TCapForm& f) -> QWidget* { return f.l2; }, "Provincia",
                             QAccessible::EditableText},
                    NameCase{"CopyButton", [](TCapForm& f) -> QWidget* { return f.SB2; },
                             "Copia negli appunti", QAccessible::Button},
                    NameCase{"GrowButton", [](TCapForm& f) -> QWidget* { return f.SpeedButton1; },
                             "Espandi o riduci la finestra", QAccessible::Button},
                    NameCase{"List", [](TCapForm& f) -> QWidget* { return f.CAPLB; }, "Voci",
                             QAccessible::Table}),
    CaseName{});

// Qt names a combo box on Linux by its chosen entry, and on Windows by its own name; the label
// read beside it on Linux comes from the label's relation to the box.
TEST_F(Accessibility, ChooserIsLabelledElenco) {
    TCapForm& f = Start();
    QAccessibleInterface* chooser = Iface(f.CB1);
    EXPECT_EQ(chooser->role(), QAccessible::ComboBox);
#ifdef _WIN32
    EXPECT_EQ(chooser->text(QAccessible::Name), QStringLiteral("Elenco"));
    EXPECT_EQ(chooser->text(QAccessible::Value), QStringLiteral("Tutti i CAP"));
#else
    EXPECT_EQ(chooser->text(QAccessible::Name), QStringLiteral("Tutti i CAP"));
#endif
    // The widget's own property is the same on both platforms, whatever name Qt makes of it.
    EXPECT_EQ(f.CB1->accessibleName(), QStringLiteral("Elenco"));
    // Each relation pairs an interface with its kind. The size is asserted first because the lines
    // below index the first entry.
    const auto labels = chooser->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->object(), f.Label1);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), QStringLiteral("Elenco"));
    // The two labels beside the search box both say they label it.
    EXPECT_EQ(Iface(f.Ed1)->relations(QAccessible::Label).size(), 2);
}

TEST_F(Accessibility, CaptionsOnScreenStayAsTheyWere) {
    TCapForm& f = Start();
    EXPECT_EQ(f.Label6->text(), QString::fromUtf8("Localit\xC3\xA0"));
    EXPECT_EQ(f.Label7->text(), QStringLiteral("o via"));
    EXPECT_EQ(f.Label2->text(), QString::fromUtf8("Localit\xC3\xA0:"));
    EXPECT_EQ(f.Label3->text(), QStringLiteral("CAP:"));
    EXPECT_EQ(f.SB2->text(), QString());
    EXPECT_EQ(f.SB2->toolTip(), QStringLiteral("Copia negli appunti"));
    // The accessible name of this button must not leak into a tooltip that sighted users would
    // start to see.
    EXPECT_EQ(f.SpeedButton1->toolTip(), QString());
}

TEST_F(Accessibility, FirstDetailFieldIsNamedAsItsLabelReadsInEachMode) {
    TCapForm& f = Start();
    // Switches to the streets, where the first field holds a street and not a place. Going back to
    // 0 afterwards catches a name that is changed once and then left.
    Choose(21);
    EXPECT_EQ(f.Label2->Caption(), "Via/Piazza:");
    EXPECT_EQ(Name(f.l0), QStringLiteral("Via/Piazza"));
    Choose(0);
    EXPECT_EQ(Name(f.l0), QString::fromUtf8("Localit\xC3\xA0"));
}

TEST_F(Accessibility, ListOffersItsRowsAndColumnHeaders) {
    TCapForm& f = Start();
    QAccessibleTableInterface* table = Table(f);
    ASSERT_NE(table, nullptr);
    // The header row is not counted here, though its cells do count among the list's children
    // below.
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->columnCount(), 4);
    // Rows are the row's fields in column order, cp1252 read as such.
    const std::vector<QString> forli{QString::fromUtf8("FORL\xC3\x8C"), QStringLiteral("47121"),
                                     QStringLiteral("FC"), QStringLiteral("0543")};
    for (int column = 0; column < 4; ++column) {
        QAccessibleInterface* cell = table->cellAt(0, column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), forli[static_cast<std::size_t>(column)]);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 0);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), column);
    }
    // ROMANO has no phone prefix: the cell exists and its name is empty, unlike a cell outside the
    // table, which is null.
    EXPECT_EQ(table->cellAt(2, 3)->text(QAccessible::Name), QString());
    // Row 4 and column 4 are each one past the end.
    EXPECT_EQ(table->cellAt(4, 0), nullptr);
    EXPECT_EQ(table->cellAt(0, 4), nullptr);

    // The header's captions head the columns.
    QAccessibleInterface* list = Iface(f.CAPLB);
    // One header row and four data rows of four columns make 20 children.
    EXPECT_EQ(list->childCount(), (4 + 1) * 4);
    const QList<QAccessibleInterface*> headers =
        table->cellAt(1, 0)->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0]->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(headers[0]->text(QAccessible::Name), QString::fromUtf8("Localit\xC3\xA0"));
    EXPECT_EQ(table->columnDescription(1), QStringLiteral("CAP"));
    EXPECT_EQ(table->columnDescription(2), QStringLiteral("Prov."));
    EXPECT_EQ(table->columnDescription(3), QStringLiteral("Prefisso tel."));
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(list->child(column)->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(list->child(column)->text(QAccessible::Name), table->columnDescription(column));
    }
    // Children and their places agree.
    for (const int index : {0, 3, 4, 9, 19}) {
        QAccessibleInterface* child = list->child(index);
        ASSERT_NE(child, nullptr) << index;
        EXPECT_EQ(list->indexOfChild(child), index);
        EXPECT_EQ(child->parent(), list);
    }
    // Index 9 is (1 + 1) * 4 + 1: row 1, column 1, the CAP of ROMA.
    EXPECT_EQ(list->child(9)->text(QAccessible::Name), QStringLiteral("00184"));
    EXPECT_EQ(list->child(20), nullptr);
}

TEST_F(Accessibility, SelectedRowIsSelectedAndFocusedInTheList) {
    TCapForm& f = StartActive();
    QAccessibleTableInterface* table = Table(f);
    EXPECT_TRUE(table->selectedRows().isEmpty());
    // Both ROMA and ROMANO start with these letters; the first of them is selected.
    QTest::keyClicks(f.Ed1, QStringLiteral("rom"));
    EXPECT_EQ(table->selectedRows(), QList<int>{1});
    EXPECT_EQ(table->selectedRowCount(), 1);
    EXPECT_TRUE(table->isRowSelected(1));
    QAccessibleInterface* roma = table->cellAt(1, 0);
    EXPECT_TRUE(roma->state().selected);
    EXPECT_FALSE(table->cellAt(0, 0)->state().selected);
    // The keyboard is in the search box: the row is selected, not focused.
    EXPECT_FALSE(roma->state().focused);
    EXPECT_EQ(Iface(f.CAPLB)->focusChild(), nullptr);

    // Focus alone changes the state here; the selected row stays the same.
    f.CAPLB->setFocus();
    EXPECT_TRUE(roma->state().focused);
    // Compares pointers: asking twice for a cell in use gives the same interface.
    EXPECT_EQ(Iface(f.CAPLB)->focusChild(), roma);
    QTest::keyClick(f.CAPLB, Qt::Key_Down);
    EXPECT_EQ(Iface(f.CAPLB)->focusChild()->text(QAccessible::Name), QStringLiteral("ROMANO"));
    EXPECT_FALSE(roma->state().focused);
}

TEST_F(Accessibility, SearchTellsTheNewRowAndTheSearchBoxDescribesIt) {
    TCapForm& f = StartActive();
    Listen();
    QTest::keyClicks(f.Ed1, QStringLiteral("ro"));
    // The first letter already lands on ROMA and the second stays there, so two keystrokes make
    // one event. Events follow a change of row, not a key.
    EXPECT_EQ(CellEvents(QAccessible::Selection), std::vector<QString>{QStringLiteral("ROMA")});
    EXPECT_TRUE(CellEvents(QAccessible::Focus).empty());
    // The description joins the row's fields with commas, so the row can be heard without leaving
    // the search box.
    EXPECT_EQ(Iface(f.Ed1)->text(QAccessible::Description), QStringLiteral("ROMA, 00184, RM, 06"));

    m_seen.clear();
    QTest::keyClick(f.Ed1, Qt::Key_V);
    // "rov" leaves ROMA for ROVIGO: one removal for the old row and one selection for the new.
    EXPECT_EQ(CellEvents(QAccessible::SelectionRemove),
              std::vector<QString>{QStringLiteral("ROMA")});
    EXPECT_EQ(CellEvents(QAccessible::Selection), std::vector<QString>{QStringLiteral("ROVIGO")});
    EXPECT_EQ(Iface(f.Ed1)->text(QAccessible::Description),
              QStringLiteral("ROVIGO, 45100, RO, 0425"));

    // Text that finds nothing more keeps the row, and says nothing new.
    m_seen.clear();
    QTest::keyClick(f.Ed1, Qt::Key_X);
    EXPECT_TRUE(CellEvents(QAccessible::Selection).empty());
    EXPECT_EQ(f.CAPLB->ItemIndex(), 3);

    // An emptied search box leaves no row selected and describes none.
    f.Ed1->SetText("");
    EXPECT_EQ(CellEvents(QAccessible::SelectionRemove),
              std::vector<QString>{QStringLiteral("ROVIGO")});
    // A description left behind would go on announcing a row that is no longer selected.
    EXPECT_EQ(Iface(f.Ed1)->text(QAccessible::Description), QString());
}

TEST_F(Accessibility, EnteringTheListFocusesTheRowUnderTheKeyboard) {
    TCapForm& f = StartActive();
    QTest::keyClicks(f.Ed1, QStringLiteral("rom"));
    // Listening starts after the search, so the focus event below can come from entering the list
    // alone and not from the row's selection.
    Listen();
    f.CAPLB->setFocus();
    // Lets events still waiting in the queue arrive before the check.
    QApplication::processEvents();
    EXPECT_EQ(CellEvents(QAccessible::Focus), std::vector<QString>{QStringLiteral("ROMA")});
}

TEST_F(Accessibility, ArrowKeysInTheListMoveTheFocusedRow) {
    TCapForm& f = StartActive();
    f.CAPLB->setFocus();
    Listen();
    // No row is selected at the start, so the first Down lands on row 0, the second on row 1, and
    // End on row 3.
    QTest::keyClick(f.CAPLB, Qt::Key_Down);
    QTest::keyClick(f.CAPLB, Qt::Key_Down);
    QTest::keyClick(f.CAPLB, Qt::Key_End);
    EXPECT_EQ(CellEvents(QAccessible::Focus),
              (std::vector<QString>{QString::fromUtf8("FORL\xC3\x8C"), QStringLiteral("ROMA"),
                                    QStringLiteral("ROVIGO")}));
    // Each move selects and focuses the same cell, so the two sequences must match in order as
    // well as in content.
    EXPECT_EQ(CellEvents(QAccessible::Selection), CellEvents(QAccessible::Focus));
    // Back in the search box, a screen reader finds the row described there too.
    EXPECT_EQ(Iface(f.Ed1)->text(QAccessible::Description),
              QStringLiteral("ROVIGO, 45100, RO, 0425"));
    // Three moves give two removals, as there was no row to leave before the first.
    EXPECT_EQ(CellEvents(QAccessible::SelectionRemove),
              (std::vector<QString>{QString::fromUtf8("FORL\xC3\x8C"), QStringLiteral("ROMA")}));
    // A key that stays on the row says nothing again.
    m_seen.clear();
    // ROVIGO is the last row, so Down has nowhere to go.
    QTest::keyClick(f.CAPLB, Qt::Key_Down);
    EXPECT_TRUE(CellEvents(QAccessible::Focus).empty());
}

TEST_F(Accessibility, SwitchingListsOffersTheNewRows) {
    TCapForm& f = Start();
    // Chosen in the list, so the emptied search box does not clear the row.
    f.CAPLB->UserSelect(3);
    ASSERT_EQ(f.Ed1->Text(), "");
    QAccessibleTableInterface* table = Table(f);
    // The id is kept and not the pointer, which would dangle once the list drops its old cells.
    // Looking up the id of a dropped cell gives null.
    const QAccessible::Id rovigo = QAccessible::uniqueId(table->cellAt(3, 0));
    Listen();
    Choose(21);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_TRUE(table->selectedRows().isEmpty());
    EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("CAVOUR (VIA)"));
    EXPECT_EQ(table->columnDescription(0), QStringLiteral("Via/Piazza"));
    EXPECT_EQ(QAccessible::accessibleInterface(rovigo), nullptr);
    // This event concerns the whole table and not a cell, so CellEvents would not find it and the
    // record is searched directly.
    bool reset = false;
    for (const Seen& seen : m_seen) {
        reset = reset || seen.type == QAccessible::TableModelChanged;
    }
    EXPECT_TRUE(reset);
    // The row described before belonged to the other list.
    EXPECT_EQ(Iface(f.Ed1)->text(QAccessible::Description), QString());
}

// A screen reader walking a long table does not leave a cell behind for every row it read.
TEST_F(Accessibility, CellsAreMadeWhenAskedForAndNotKept) {
    std::string rows;
    // Numbers from 100000 up all have six digits, so text order equals number order and a row's
    // name follows from its index: row 10 is LUOGO 100010, row 19999 is LUOGO 119999.
    for (int i = 0; i < 20000; ++i) {
        rows += "LUOGO " + std::to_string(100000 + i) + "\t00000\tXX\t\r\n";
    }
    // Replaces the fixture's four rows, and must come before Start.
    m_dir.Write("localita.txt", rows);
    TCapForm& f = Start();
    QAccessibleTableInterface* table = Table(f);
    // 80004 children, a number worked out from rows and columns that needs no cell to exist.
    EXPECT_EQ(Iface(f.CAPLB)->childCount(), (20000 + 1) * 4);
    const QAccessible::Id first = QAccessible::uniqueId(table->cellAt(10, 0));
    EXPECT_EQ(table->cellAt(19999, 0)->text(QAccessible::Name), QStringLiteral("LUOGO 119999"));
    // Walks one column from top to bottom, as a screen reader would, asking for 20000 cells.
    for (int row = 0; row < 20000; ++row) {
        ASSERT_NE(table->cellAt(row, 1), nullptr);
    }
    // The cell read before the walk has been dropped, so its id leads nowhere. Asking for it again
    // makes a new one with the same text.
    EXPECT_EQ(QAccessible::accessibleInterface(first), nullptr);
    EXPECT_EQ(table->cellAt(10, 0)->text(QAccessible::Name), QStringLiteral("LUOGO 100010"));
}

TEST_F(Accessibility, ChoosingARowFromAssistiveTechnologyIsTheUsersChoice) {
    TCapForm& f = Start();
    // Selecting through the interface must do what a click does: fill the detail fields and enable
    // the copy button, not merely move the highlight.
    EXPECT_TRUE(Table(f)->selectRow(2));
    EXPECT_EQ(f.CAPLB->ItemIndex(), 2);
    EXPECT_EQ(f.l0->Text(), "ROMANO");
    EXPECT_TRUE(f.SB2->isEnabled());
    // Rows run from 0 to 3. A row past the end is refused and the earlier choice stays.
    EXPECT_FALSE(Table(f)->selectRow(4));
    EXPECT_EQ(f.CAPLB->ItemIndex(), 2);
}

TEST_F(Accessibility, CtrlCInTheListCopiesWhatTheCopyButtonCopies) {
    TCapForm& f = StartActive();
    f.CAPLB->setFocus();
    // With no row selected there is nothing to copy: the clipboard stays empty and no beep claims
    // otherwise.
    QTest::keyClick(f.CAPLB, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(m_clipboard.empty());
    EXPECT_EQ(m_beeps, 0);

    f.Ed1->SetText("roma");
    f.CAPLB->setFocus();
    QTest::keyClick(f.CAPLB, Qt::Key_C, Qt::ControlModifier);
    Choose(21);
    // End picks the last street, CAVOUR (VIA).
    QTest::keyClick(f.CAPLB, Qt::Key_End);
    QTest::keyClick(f.CAPLB, Qt::Key_C, Qt::ControlModifier);
    // The record holds both copies in order. A place goes on one line; a street gets a line of its
    // own, turned round, with CAP and province below.
    EXPECT_EQ(m_clipboard,
              (std::vector<std::string>{"00184 ROMA RM\r\n", "VIA CAVOUR\r\n00184 RM\r\n"}));
    // One beep for each copy made; the first, empty attempt added none.
    EXPECT_EQ(m_beeps, 2);
}

// The clipboard's staging memo holds the copied text and is nowhere in the tree.
TEST_F(Accessibility, HiddenClipboardBufferIsNotOffered) {
    TCapForm& f = Start();
    f.Ed1->SetText("roma");
    f.SB2->click();
    // Asserted so that the walk has something to find: with an empty buffer the checks below would
    // pass without proving anything.
    ASSERT_EQ(f.dummy->Text(), "00184 ROMA RM\r\n");
    // A walk of the whole tree from the window down, with a list of interfaces still to visit in
    // place of recursion.
    std::vector<QAccessibleInterface*> pending{Iface(&f)};
    int visited = 0;
    while (!pending.empty()) {
        QAccessibleInterface* iface = pending.back();
        pending.pop_back();
        ++visited;
        EXPECT_NE(iface->object(), f.dummy);
        for (const QAccessible::Text text : {QAccessible::Name, QAccessible::Value}) {
            EXPECT_FALSE(iface->text(text).contains(QStringLiteral("dummy")));
            // The visible fields hold the parts of this text one by one, so the joined form could
            // come from the buffer alone.
            EXPECT_FALSE(iface->text(text).contains(QStringLiteral("00184 ROMA RM")));
        }
        // Every text offered is one a sighted user can see.
        if (iface->role() == QAccessible::EditableText) {
            EXPECT_FALSE(iface->state().invisible) << iface->text(QAccessible::Name).toStdString();
        }
        // The list's cells are its own business (checked above).
        if (iface->tableInterface() == nullptr) {
            // Children are added for everything but the table, whose interface is visited while
            // its cells are not.
            for (int i = 0; i < iface->childCount(); ++i) {
                pending.push_back(iface->child(i));
            }
        }
    }
    // Guards against a walk that ended early and so found nothing wrong.
    EXPECT_GT(visited, 20);
}

TEST_F(Accessibility, TabReachesEveryControlInOrder) {
    TCapForm& f = StartActive();
    // Finding a row enables the copy button; Tab passes over disabled controls, so SB2 would
    // otherwise be missing from the round.
    f.Ed1->SetText("roma");
    f.CAPLB->setFocus();
    std::vector<QWidget*> reached{QApplication::focusWidget()};
    // Eight controls take eight steps to come back to the list, which shows that the order is a
    // closed ring.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, (std::vector<QWidget*>{f.CAPLB, f.Ed1, f.CB1, f.l0, f.l1, f.l2, f.SB2,
                                              f.SpeedButton1, f.CAPLB}));
    // Shift+Tab goes back.
    QTest::keyClick(f.CAPLB, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.SpeedButton1);
    // A click on a button leaves the keyboard where it was.
    f.Ed1->setFocus();
    // The buttons take focus by Tab but not by mouse, so a user can click copy and go on typing.
    QTest::mouseClick(f.SB2, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), f.Ed1);
}

TEST_F(Accessibility, SpaceOnTheFocusedButtonsRunsTheirCommands) {
    TCapForm& f = StartActive();
    f.Ed1->SetText("roma");
    f.SB2->setFocus();
    QTest::keyClick(f.SB2, Qt::Key_Space);
    EXPECT_EQ(m_clipboard, std::vector<std::string>{"00184 ROMA RM\r\n"});
    // The command's effect is seen as a change of Tag; its value before is kept, because the test
    // relies on no particular number.
    const int tag = f.Tag;
    f.SpeedButton1->setFocus();
    QTest::keyClick(f.SpeedButton1, Qt::Key_Space);
    EXPECT_NE(f.Tag, tag);
}
} // namespace
