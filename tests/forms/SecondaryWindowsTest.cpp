/*
 * Checks the About window, its link label and the two notes windows by driving them as a user
 * would: menu items are triggered, mouse and key events are sent, and the resulting widgets are
 * examined. The About tests swap in two process-wide hooks, one answering for the user name and
 * one standing in for the modal loop, so an opening runs straight through and leaves its trace in
 * the fixture's members. The notes tests build both windows beside a started main window and reach
 * them through the global pointers Form1 and Form2. Fixtures must undo these globals in TearDown,
 * because hooks and pointers outlive the test object they refer to.
 */
#include "CaseName.h"
#include "FormFixture.h"
#include "forms/AboutForm.h"
#include "forms/MailNotesForm.h"
#include "forms/SystemInfo.h"
#include "forms/UrlLabel.h"
#include "forms/UsageNotesForm.h"
#include "platform/AnsiText.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace {
using Strings = std::vector<std::string>;

// Builds a successful answer of the name reader: a text value under the name "RegisteredOwner".
// Tests that need a missing or wrongly typed value build the RegisteredName themselves.
RegisteredName TextName(const std::string& text) {
    return {"RegisteredOwner", RegisteredName::Kind::Text, text};
}

// The About window's openings, with the main window started and the user name read from a
// list of answers instead of the system.
class AboutWindow : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        // The counter goes up first, so the first read takes index 0. Reads beyond the list repeat
        // its last answer: with two names the third read takes min(2, 1) = 1. m_names must hold at
        // least one entry, since size() - 1 wraps round on an empty list and index 0 would then be
        // read out of bounds.
        TSystemInfo::SetNameReader([this] {
            ++m_reads;
            const std::size_t i = std::min<std::size_t>(m_reads - 1, m_names.size() - 1);
            return m_names[i];
        });
    }
    void TearDown() override {
        // Both hooks are static and their lambdas capture this fixture, so they are emptied before
        // it goes away. A reader left behind would also feed SystemInfo.ReadsTheAccountsFullName
        // when that runs later in the same process.
        TAboutForm::SetShowModalHook({});
        TSystemInfo::SetNameReader({});
        FormFixture::TearDown();
    }
    // Records every modal showing and hands the window to a test step in place of exec().
    void OnShowModal(std::function<void(TAboutForm&)> step = {}) {
        TAboutForm::SetShowModalHook([this, step](TAboutForm& form) {
            // The form is recorded before the step runs, so inside a step the last element of
            // m_shown is the window being shown. The QPointer turns null when that window is
            // destroyed, which lets a test ask about it afterwards without touching freed memory.
            m_shown.push_back(&form);
            // The caption is copied now because the label goes away with its window, while the
            // tests compare the lines after the opening has ended.
            m_userLines.push_back(form.L1->Caption());
            if (step) {
                step(form);
            }
            // The value exec() would give after "OK": 1 is QDialog::Accepted.
            return 1;
        });
    }
    bool AnyAboutWindow() const {
        // The list of top-level widgets includes hidden ones, so a window that was closed but not
        // destroyed is found too.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TAboutForm*>(w)) {
                return true;
            }
        }
        return false;
    }

    std::vector<RegisteredName> m_names{TextName("Mario Rossi")};
    std::size_t m_reads = 0;
    std::vector<QPointer<TAboutForm>> m_shown;
    Strings m_userLines;
};

TEST_F(AboutWindow, EveryOpeningIsAFreshWindowWithTheNameReadAnew) {
    // The names are single bytes of the ANSI code page, F2 and E0 being the accented o and a. The
    // expected captions further down use the same bytes, so a conversion that lost them would
    // show.
    m_names = {TextName("Mario Rossi"), TextName("Niccol\xF2 Ferr\xE0")};
    // The range checked in this step stops one short of the end, leaving out the form now being
    // shown. At the first opening it is therefore empty and all_of is true; at the second it holds
    // the first window's pointer, which must be null by then.
    OnShowModal([this](TAboutForm& form) {
        EXPECT_EQ(form.parentWidget(), m_form.get());
        // The first window is gone before the second is made.
        EXPECT_TRUE(std::all_of(m_shown.begin(), m_shown.end() - 1,
                                [](const QPointer<TAboutForm>& p) { return p.isNull(); }));
    });
    TCapForm& f = Start();
    f.InformazionisuZIPLO1->trigger();
    f.InformazionisuZIPLO1->trigger();
    ASSERT_EQ(m_shown.size(), 2u);
    // Two openings account for both reads, so starting the main window has read no name at all.
    EXPECT_EQ(m_reads, 2u);
    EXPECT_EQ(m_userLines, (Strings{"Mario Rossi", "Niccol\xF2 Ferr\xE0"}));
    EXPECT_TRUE(m_shown[0].isNull());
    EXPECT_TRUE(m_shown[1].isNull());
    EXPECT_FALSE(AnyAboutWindow());
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(AboutWindow, ClickOnTheLogoOpensIt) {
    OnShowModal();
    TCapForm& f = Start();
    QTest::mouseClick(f.Logo, Qt::LeftButton);
    EXPECT_EQ(m_shown.size(), 1u);
    EXPECT_FALSE(AnyAboutWindow());
}

TEST_F(AboutWindow, NoNameLeavesTheUserLineEmpty) {
    // A missing value differs from one of the wrong type: the window still opens with an empty
    // line and no error is reported.
    m_names = {RegisteredName{"RegisteredOwner", RegisteredName::Kind::Missing, ""}};
    OnShowModal([](TAboutForm& form) { EXPECT_EQ(form.Label9->Caption(), "Utente : "); });
    Start().InformazionisuZIPLO1->trigger();
    EXPECT_EQ(m_userLines, Strings{""});
    EXPECT_TRUE(m_errors.empty());
}

// A user name is data: markup in it is shown as written, so the label is as wide as the tags.
TEST_F(AboutWindow, UserNameWithMarkupIsShownAsWritten) {
    m_names = {TextName("Mario <b>Rossi</b>")};
    int shownWidth = 0;
    int plainWidth = 0;
    // The width is taken in the label's own font. If the caption were laid out as rich text, the
    // tags would take no room and the label would come out narrower than the plain string.
    // Capturing the locals by reference works because the hook runs inside trigger(), while they
    // are still alive.
    OnShowModal([&](TAboutForm& form) {
        shownWidth = form.L1->sizeHint().width();
        plainWidth =
            QFontMetrics(form.L1->font()).horizontalAdvance(QStringLiteral("Mario <b>Rossi</b>"));
    });
    Start().InformazionisuZIPLO1->trigger();
    EXPECT_EQ(m_userLines, Strings{"Mario <b>Rossi</b>"});
    EXPECT_GE(shownWidth, plainWidth);
}

// One value name with the error text that must quote it. Two different names show that the message
// takes the name from the answer and is not a fixed string.
struct WrongTypeCase {
    const char* name;
    const char* valueName;
    const char* error;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages; without it a failure would show the raw bytes of the struct.
void PrintTo(const WrongTypeCase& c, std::ostream* os) {
    *os << c.name;
}

class AboutWrongType : public AboutWindow, public testing::WithParamInterface<WrongTypeCase> {};

TEST_P(AboutWrongType, IsReportedAndNoWindowAppears) {
    m_names = {RegisteredName{GetParam().valueName, RegisteredName::Kind::OtherType, "x"}};
    // No window is expected, but the hook is still needed: a window that did appear would be
    // recorded here, where the real modal loop would block the test.
    OnShowModal();
    TCapForm& f = Start();
    f.InformazionisuZIPLO1->trigger();
    // The text ends in "'", which sorts before ".": the box adds no full stop.
    EXPECT_EQ(m_errors, Strings{GetParam().error});
    EXPECT_TRUE(m_shown.empty());
    EXPECT_FALSE(AnyAboutWindow());
    // The program goes on: the next opening reads again.
    m_names = {TextName("Mario Rossi")};
    // Restarts the list of answers. With a single name the clamp gives index 0 in any case, but a
    // list of several would otherwise be entered at its second entry.
    m_reads = 0;
    f.InformazionisuZIPLO1->trigger();
    EXPECT_EQ(m_userLines, Strings{"Mario Rossi"});
}

INSTANTIATE_TEST_SUITE_P(Values, AboutWrongType,
                         testing::Values(WrongTypeCase{"RegisteredOwner", "RegisteredOwner",
                                                       "Invalid data type for 'RegisteredOwner'"},
                                         WrongTypeCase{"DefName", "DefName",
                                                       "Invalid data type for 'DefName'"}),
                         CaseName{});

// The real modal showing: it blocks the main window until "OK" is pressed.
TEST_F(AboutWindow, OkEndsTheModalShowing) {
    TCapForm& f = Start();
    bool pressed = false;
    // No showing hook is set here, so trigger() does not return until the dialog ends. The timer
    // has to be queued beforehand; it fires from the dialog's own event loop and acts as the user
    // from in there.
    QTimer::singleShot(0, &f, [&] {
        auto* form = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "no modal About window";
            // A window that is up but not modal is rejected here so that a loop waiting on it can
            // end; the failure is then reported and the test does not hang.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* about = qobject_cast<TAboutForm*>(w)) {
                    about->reject();
                }
            }
            return;
        }
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->L1->Caption(), "Mario Rossi");
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        // Finishing a dialog hides it, so visibility tells whether the click worked. If it did
        // not, reject() ends the loop anyway, and the expectation on `pressed` fails after
        // trigger() returns.
        pressed = !form->isVisible();
        if (!pressed) {
            form->reject();
        }
    });
    f.InformazionisuZIPLO1->trigger();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(AnyAboutWindow());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AboutWindow, EscDoesNotCloseIt) {
    TAboutForm form(nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The key goes to the button, which has no use for Esc and passes it up to the dialog. A plain
    // QDialog would reject itself at this point.
    QTest::keyClick(form.Button1, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    // Space activates the button that receives it, so this is "OK" pressed by keyboard. It also
    // proves that the window could be closed and had merely ignored Esc.
    QTest::keyClick(form.Button1, Qt::Key_Space);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), 1);
}

TEST_F(AboutWindow, LayoutPlacesEveryControl) {
    TAboutForm form(nullptr);
    EXPECT_EQ(form.size(), QSize(360, 389));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About CAP"));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The tolerance of one pixel covers the integer halving in QRect::center() for even and odd
    // sizes. It applies to both axes together, as the Manhattan length adds them.
    EXPECT_LE((form.frameGeometry().center() - screen.center()).manhattanLength(), 1);

    // Controls whose box does not depend on the text or font, so the whole rectangle is compared.
    // Geometry is in the coordinates of the control's parent.
    struct Fixed {
        QWidget* control;
        QRect box;
    };
    for (const Fixed& c :
         {Fixed{form.Image2, {140, 10, 80, 50}}, Fixed{form.Label8, {123, 75, 110, 40}},
          Fixed{form.Bevel2, {10, 135, 340, 3}}, Fixed{form.Bevel3, {10, 219, 340, 3}},
          Fixed{form.Bevel4, {10, 228, 340, 37}}, Fixed{form.Bevel1, {10, 342, 340, 3}},
          Fixed{form.Button1, {142, 355, 75, 25}}}) {
        EXPECT_EQ(c.control->geometry(), c.box) << c.control->metaObject()->className();
    }
    // The link panel has its designed box unless the build's contact address needs more room;
    // it then widens about its centre.
    const QRect link = form.Panel1->geometry();
    EXPECT_EQ(link.top(), 284);
    EXPECT_EQ(link.height(), 16);
    EXPECT_GE(link.width(), 185);
    // The designed box spans x 87 to 271, so its centre is (87 + 271) / 2 = 179. A wider panel may
    // be off by one when the added width is odd.
    EXPECT_LE(std::abs(link.center().x() - QRect(87, 284, 185, 16).center().x()), 1);
    // Left-aligned labels start where designed; centred ones keep the window's middle.
    struct Auto {
        // Labels that size themselves to their text. Their width varies with the installed fonts,
        // so no width is expected here, just a position and that the text ends inside the parent.
        TLabel* label;
        std::string caption;
        QPoint topLeft;
    };
    for (const Auto& c :
         {Auto{form.Label10, "Norva software", {131, 59}},
          Auto{form.Label9, "Utente : ", {28, 239}}, Auto{form.L1, "Mario Rossi", {71, 239}},
          Auto{form.Label4, "Per contattare l'autore scrivere a :", {100, 270}},
          Auto{form.UrlLabel2, std::string("E-MAIL  ") + ContactEmail(), {44, 2}}}) {
        EXPECT_EQ(c.label->Caption(), c.caption);
        EXPECT_EQ(c.label->pos(), c.topLeft) << c.caption;
        EXPECT_LE(c.label->geometry().right(), c.label->parentWidget()->width()) << c.caption;
    }
    // For these labels the x in topLeft is not compared, since it shifts with the width of the
    // text. What must hold is the y, a centre within one pixel of 180 (half of the window's 360)
    // and a left margin of at least 10.
    for (const Auto& c : {Auto{form.Label7, "Codici di avviamento postale", {94, 114}},
                          Auto{form.Label2, "(c) 1998 Norva software", {116, 180}},
                          Auto{form.Label6, "Prodotto da : Norva software", {102, 197}}}) {
        EXPECT_EQ(c.label->Caption(), c.caption);
        EXPECT_EQ(c.label->y(), c.topLeft.y()) << c.caption;
        EXPECT_NEAR(c.label->geometry().center().x(), 180, 1) << c.caption;
        EXPECT_GE(c.label->x(), 10) << c.caption;
    }
    EXPECT_EQ(form.Label8->Caption(), "ZIPLO");

    struct FontCase {
        QWidget* control;
        const char* family;
        int px;
        bool bold;
    };
    // QFont::family() gives the family asked for, not the one substituted, so these checks also
    // pass where the fonts are not installed. Sizes are in pixels and so do not change with the
    // screen's resolution.
    for (const FontCase& c :
         {FontCase{form.Label10, "Courier New", 12, false},
          FontCase{form.Label8, "Courier New", 35, true},
          FontCase{form.Label7, "MS Sans Serif", 13, false},
          FontCase{form.Label2, "Arial", 12, false}, FontCase{form.Label6, "Arial", 12, false},
          FontCase{form.Label9, "MS Sans Serif", 11, false},
          FontCase{form.L1, "MS Sans Serif", 11, true},
          FontCase{form.UrlLabel2, "MS Sans Serif", 11, false}}) {
        EXPECT_EQ(c.control->font().family(), QString::fromLatin1(c.family));
        EXPECT_EQ(c.control->font().pixelSize(), c.px);
        EXPECT_EQ(c.control->font().bold(), c.bold);
    }
    EXPECT_EQ(form.Label9->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.UrlLabel2->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    EXPECT_EQ(form.UrlLabel2->URL(), std::string("mailto:") + ContactEmail());
    EXPECT_EQ(form.UrlLabel2->toolTip(), QStringLiteral("Clicca qui per spedire una email"));
    EXPECT_EQ(form.UrlLabel2->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(form.Panel1->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("OK"));
    // The window has not been shown, so nothing has the keyboard focus yet; QWidget::focusWidget()
    // tells which child will get it.
    EXPECT_EQ(form.focusWidget(), form.Button1);
    EXPECT_EQ(form.Image2->pixmap().size(), QSize(80, 50));
}

// The offscreen platform cannot move windows itself, so this takes the window's own way.
TEST_F(AboutWindow, DraggingTheSurfaceMovesItButNotTheLinkOrButton) {
    OnShowModal([this](TAboutForm& form) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QPoint start = form.pos();

        // The pointer goes from (5, 5) to (45, 25) within the label, so the window must follow by
        // (40, 20). Pressing on a label shows that it lets the drag through to the window.
        QTest::mousePress(form.Label10, Qt::LeftButton, {}, {5, 5});
        QTest::mouseMove(form.Label10, {45, 25});
        QTest::mouseRelease(form.Label10, Qt::LeftButton, {}, {45, 25});
        EXPECT_EQ(form.pos(), start + QPoint(40, 20));

        const QPoint moved = form.pos();
        // The same drag on the window's own surface, this time leftwards: 200 to 190 and 150 to
        // 160 give (-10, 10).
        QTest::mousePress(&form, Qt::LeftButton, {}, {200, 150});
        QTest::mouseMove(&form, {190, 160});
        QTest::mouseRelease(&form, Qt::LeftButton, {}, {190, 160});
        EXPECT_EQ(form.pos(), moved + QPoint(-10, 10));

        const QPoint before = form.pos();
        // The pointer moves by (5, 2) but is released while still over the link, so this counts as
        // a click: the target is opened and the window stays where it is.
        QTest::mousePress(form.UrlLabel2, Qt::LeftButton, {}, {3, 3});
        QTest::mouseMove(form.UrlLabel2, {8, 5});
        QTest::mouseRelease(form.UrlLabel2, Qt::LeftButton, {}, {8, 5});
        EXPECT_EQ(form.pos(), before);
        EXPECT_EQ(m_opened, Strings{std::string("mailto:") + ContactEmail()});

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        EXPECT_EQ(form.pos(), before);
        EXPECT_FALSE(form.isVisible());
    });
    Start().InformazionisuZIPLO1->trigger();
    EXPECT_EQ(m_shown.size(), 1u);
}

#ifndef _WIN32
// Without a reader put in, the name is the account's full name: the password database's
// comment field up to its first comma.
TEST(SystemInfo, ReadsTheAccountsFullName) {
    std::string expected;
    // The account may have no entry, or an entry without a comment field; the expected name is
    // then empty.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_gecos) {
        expected = entry->pw_gecos;
        // Without a comma find() gives npos, and the smaller value, the string's size, leaves it
        // whole. "Mario Rossi,Room 1" has its comma at index 11 and is cut to "Mario Rossi".
        expected.resize(std::min(expected.find(','), expected.size()));
    }
    const TSystemInfo info(nullptr);
    EXPECT_EQ(FromAnsi(info.RegUserName()), QString::fromLocal8Bit(expected.c_str()));
}
#endif

// A link label on its own, clicked with the mouse.
struct LinkCase {
    const char* name;
    std::string url;
    std::string caption;
    // The targets expected to be opened, in order; an empty list means that the click must open
    // nothing.
    Strings opened;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkLabel : public FormFixture, public testing::WithParamInterface<LinkCase> {};

TEST_P(LinkLabel, OpensItsTargetAsStored) {
    QWidget parent;
    parent.resize(200, 40);
    TUrlLabel label(&parent, GetParam().caption, 2, 2, QFont(), clYellow);
    // A set size keeps the click at (3, 3) inside the label even in the cases whose caption is
    // empty.
    label.resize(100, 20);
    label.SetURL(GetParam().url);
    int clicks = 0;
    // The handler must run before the target is opened, hence the check that nothing has been
    // opened yet. It runs once even in the cases where there is nothing to open.
    label.OnClick = [&] {
        ++clicks;
        EXPECT_TRUE(m_opened.empty());
    };
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mouseClick(&label, Qt::LeftButton, {}, {3, 3});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(m_opened, GetParam().opened);
    EXPECT_EQ(label.URL(), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkLabel,
    testing::Values(
        LinkCase{"BothEmpty", "", "", {}}, LinkCase{"BothBlank", " \t\x01", "\x1F  \x20", {}},
        LinkCase{
            "BlankUrlOpensCaptionUntrimmed", "  ", " www.example.org\t", {" www.example.org\t"}},
        LinkCase{"UrlWithBlanksPassedAsStored",
                 "  mailto:a@example.org \r\n",
                 "E-MAIL",
                 {"  mailto:a@example.org \r\n"}},
        LinkCase{"UrlBeforeCaption", "mailto:b@example.org", "E-MAIL", {"mailto:b@example.org"}},
        // Codes above 127 are not blanks, the no-break space included.
        LinkCase{"NoBreakSpaceIsNotBlank", "\xA0", "", {"\xA0"}}),
    CaseName{});

class LinkLabelRelease : public FormFixture {};

TEST_F(LinkLabelRelease, OutsideTheLabelOpensNothing) {
    QWidget parent;
    parent.resize(200, 40);
    TUrlLabel label(&parent, "E-MAIL", 2, 2, QFont(), clYellow);
    label.SetURL("mailto:c@example.org");
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::mousePress(&label, Qt::LeftButton, {}, {2, 2});
    // The press is inside but the release lies 30 pixels beyond the right edge, so it is not a
    // click. The right button, tried next, must not open the link either.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, {label.width() + 30, 2});
    QTest::mouseClick(&label, Qt::RightButton, {}, {2, 2});
    EXPECT_TRUE(m_opened.empty());
}

// The notes windows as start-up makes them, beside a running main window.
class NotesWindows : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        Start();
        m_form2 = std::make_unique<TForm2>();
        Form2 = m_form2.get();
        m_form1 = std::make_unique<TForm1>();
        Form1 = m_form1.get();
    }
    void TearDown() override {
        // The globals do not own the windows. They are cleared first so that they do not point at
        // destroyed objects, and the windows go before the base fixture takes down the main
        // window.
        Form1 = nullptr;
        Form2 = nullptr;
        m_form1.reset();
        m_form2.reset();
        FormFixture::TearDown();
    }
    static Strings TrimmedLines(const QPlainTextEdit& edit) {
        Strings lines;
        // Goes by text blocks, that is by lines of the document, whatever the wrapping on screen.
        // Trimming removes the spaces that indent or centre a line; blank lines stay as empty
        // strings, so indexes and counts match the document.
        for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
            lines.push_back(ToAnsi(b.text().trimmed()));
        }
        return lines;
    }
    // The expected corner of a centred window, measured with its frame. On an 800 by 600 screen an
    // outer size of 618 by 400 gives (91, 100); a window larger than the screen is held at 0 so
    // that its top left corner stays visible.
    static QPoint CentredOnScreen(const QWidget& w) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer = w.frameGeometry().size();
        return {std::max(0, (screen.width() - outer.width()) / 2),
                std::max(0, (screen.height() - outer.height()) / 2)};
    }

    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm1> m_form1;
};

// The window and the menu item are given as functions, not pointers, because the parameters are
// made before SetUp has created either. They are looked up when a test is running.
struct NotesCase {
    const char* name;
    TNotesForm* (*window)();
    QAction* (*item)(TCapForm&);
    const char* caption;
    int lines;
};

void PrintTo(const NotesCase& c, std::ostream* os) {
    *os << c.name;
}

class EachNotesWindow : public NotesWindows, public testing::WithParamInterface<NotesCase> {
protected:
    TNotesForm& Window() const { return *GetParam().window(); }
    void ChooseItem() { GetParam().item(*m_form)->trigger(); }
};

TEST_P(EachNotesWindow, IsAFixedToolWindowWithReadOnlyTextAndChiudi) {
    TNotesForm& w = Window();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), FromAnsi(GetParam().caption));
    // Qt::Tool is made of several bits shared with other window types, so the masked type is
    // compared for equality; testing with & alone would accept a dialog as well.
    EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w.size(), QSize(618, 400));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.RichEdit1->geometry(), QRect(0, 0, 618, 354));
    EXPECT_TRUE(w.RichEdit1->isReadOnly());
    EXPECT_EQ(w.RichEdit1->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(w.RichEdit1->font().pixelSize(), 13);
    EXPECT_EQ(w.RichEdit1->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_NE(w.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(w.RichEdit1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(w.Panel1->geometry(), QRect(0, 354, 618, 46));
    EXPECT_EQ(w.BitBtn1->parentWidget(), w.Panel1);
    EXPECT_EQ(w.BitBtn1->geometry(), QRect(261, 10, 95, 27));
    EXPECT_EQ(w.BitBtn1->text(), QStringLiteral("Chiudi"));
    EXPECT_FALSE(w.BitBtn1->icon().isNull());
    // Blocks are lines of the document, so this count does not depend on the font or on wrapping.
    EXPECT_EQ(w.RichEdit1->document()->blockCount(), GetParam().lines);
}

TEST_P(EachNotesWindow, ShowsOneInstanceAndBringsItToTheFront) {
    TNotesForm& w = Window();
    ChooseItem();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The main window stays usable beside it.
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    m_form->Ed1->setFocus();
    QTest::keyClicks(m_form->Ed1, QStringLiteral("ro"));
    EXPECT_EQ(m_form->Ed1->Text(), "ro");

    // Chosen again while its window is already visible behind the main one: the window must come
    // forward and take the focus in its text, without a second one being made.
    ChooseItem();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.RichEdit1);
    int instances = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Comparing meta-objects counts the exact class. The other notes window shares the base
        // TNotesForm and would be counted by a cast to that.
        instances += top->metaObject() == w.metaObject() ? 1 : 0;
    }
    EXPECT_EQ(instances, 1);
}

TEST_P(EachNotesWindow, CentredOnlyAtTheFirstShowing) {
    TNotesForm& w = Window();
    ChooseItem();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.frameGeometry().topLeft(), CentredOnScreen(w));

    // Moves the window off centre before hiding it, so that centring at the second showing would
    // be noticed. The position is read back after the events are handled, and that value, not (10,
    // 20), is what must survive.
    w.move(10, 20);
    QCoreApplication::processEvents();
    const QPoint moved = w.pos();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    ChooseItem();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.pos(), moved);
}

TEST_P(EachNotesWindow, HidingKeepsScrollPositionAndSelection) {
    TNotesForm& w = Window();
    ChooseItem();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QScrollBar* bar = w.RichEdit1->verticalScrollBar();
    // With nothing to scroll, the position checks below would hold trivially, so the text must be
    // longer than the view.
    ASSERT_GT(bar->maximum(), 0);
    // Ctrl+End puts the cursor at the end of the text, and Shift+Up then selects back over one
    // line. This gives a selection that can be compared after the window has been hidden and
    // shown.
    QTest::keyClick(w.RichEdit1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.RichEdit1, Qt::Key_Up, Qt::ShiftModifier);
    const QString selected = w.RichEdit1->textCursor().selectedText();
    EXPECT_FALSE(selected.isEmpty());
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar->value(), bar->maximum());

    // The close box hides the window without destroying it.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    ChooseItem();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // `bar` was fetched before the window was closed; it is still valid because the same widgets
    // are shown again.
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(w.RichEdit1->textCursor().selectedText(), selected);

    // So does Esc, the cancel button's key.
    QTest::keyClick(w.RichEdit1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(m_errors.empty());
}

TEST_P(EachNotesWindow, TextCannotBeEditedButCanBeCopied) {
    TNotesForm& w = Window();
    ChooseItem();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString before = w.RichEdit1->toPlainText();
    QTest::keyClicks(w.RichEdit1, QStringLiteral("abc"));
    QTest::keyClick(w.RichEdit1, Qt::Key_Delete);
    QTest::keyClick(w.RichEdit1, Qt::Key_Backspace);
    // Puts text on the clipboard first, for with an empty one an ignored Ctrl+V would prove
    // nothing. It also differs from the notes, so the last check passes only if Ctrl+C has
    // replaced it.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(w.RichEdit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.RichEdit1->toPlainText(), before);

    QTest::keyClick(w.RichEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.RichEdit1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EachNotesWindow,
    testing::Values(NotesCase{"UsageNotes", [] { return static_cast<TNotesForm*>(Form1); },
                              [](TCapForm& f) { return f.NotesullusodelCAP1; },
                              "Note sull'utilizzo del C.A.P.", 554},
                    NotesCase{"MailNotes", [] { return static_cast<TNotesForm*>(Form2); },
                              [](TCapForm& f) { return f.Note1; }, "Note", 148}),
    CaseName{});

TEST_F(NotesWindows, BothAndTheMainWindowCanBeOpenAtOnce) {
    m_form->NotesullusodelCAP1->trigger();
    m_form->Note1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(m_form->isVisible());
    // Choosing the first window's item again brings it in front of the second, which must stay
    // open.
    m_form->NotesullusodelCAP1->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form1));
    EXPECT_TRUE(Form2->isVisible());
}

// Closing the main window ends the run even while notes windows are shown or were shown.
TEST_F(NotesWindows, DoNotKeepTheProgramRunning) {
    m_form->NotesullusodelCAP1->trigger();
    m_form->Note1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    // Leaves one window hidden after use and the other still visible, so both states are present
    // when the main window closes.
    Form2->BitBtn1->click();
    bool stuck = false;
    // Queued before exec(), so the close is handled by the running loop and not ahead of it.
    QTimer::singleShot(0, m_form.get(), [this] { m_form->close(); });
    // Only a guard against a hang: a refused quit would leave the loop running.
    QTimer guard;
    guard.setSingleShot(true);
    // After 60 seconds the loop is ended with status 1, which makes both expectations below fail
    // where the test would otherwise wait for good.
    QObject::connect(&guard, &QTimer::timeout, &guard, [&] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    guard.start(60000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(stuck);
}

// The next non-empty line after a given one.
std::size_t NextText(const Strings& lines, std::size_t from) {
    // The line at `from` itself counts if it has text. When no text follows, the result is
    // lines.size(), so a caller must check it before using it as an index.
    while (from < lines.size() && lines[from].empty()) {
        ++from;
    }
    return from;
}

// Every line of both documents stays one line on screen: none is wrapped. The documents keep
// to 72 columns, which fit the text area with a font of 8-pixel characters too.
TEST_F(NotesWindows, NoLineWraps) {
    m_form->NotesullusodelCAP1->trigger();
    m_form->Note1->trigger();
    // Lines are counted from the laid-out text, so both windows have to be on screen at their real
    // width first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    for (QPlainTextEdit* edit : {Form1->RichEdit1, Form2->RichEdit1}) {
        int blocks = 0;
        for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next(), ++blocks) {
            EXPECT_EQ(b.lineCount(), 1) << ToAnsi(b.text());
        }
        EXPECT_EQ(edit->document()->lineCount(), blocks);
        const double margin = edit->document()->documentMargin();
        // 72 columns of 8 pixels need 576. The window is 618 wide, which leaves 42 pixels for the
        // frame, the scroll bar and the margin on both sides.
        EXPECT_GE(edit->viewport()->width() - 2 * margin, 72 * 8);
    }
}

TEST_F(NotesWindows, UsageNotesHaveTheirTitleChaptersAndSections) {
    const Strings lines = TrimmedLines(*Form1->RichEdit1);
    ASSERT_EQ(lines.size(), 554u);
    EXPECT_EQ(lines[0], "MODALITA' DI UTILIZZAZIONE DEL C.A.P.");
    // The first string of a chapter is its number line, the others are the lines of its title in
    // order.
    const std::vector<Strings> chapters{
        {"- 1 -", "AVVERTENZE GENERALI"},
        {"- 2 -", "NORMALIZZAZIONE DELLE CORRISPONDENZE"},
        {"- 3 -", "AVVERTENZE", "SULLA COMPILAZIONE DELL'INDIRIZZO"},
        {"- 4 -", "CORRISPONDENZE DIRETTE ALL'ESTERO"},
        {"- 5 -", "AVVERTENZE PER GLI UTENTI", "CHE SPEDISCONO STAMPE IN ABBONAMENTO POSTALE"}};
    std::size_t at = 0;
    for (const Strings& chapter : chapters) {
        // The search starts at `at`, behind the previous chapter's title, so a chapter that is out
        // of order is not found.
        const auto number =
            std::find(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(), chapter[0]);
        ASSERT_NE(number, lines.end()) << chapter[0];
        // Steps past the number line and over blank lines to the title. The title's own lines must
        // then follow one another without a gap, as `at` and `i` advance together.
        at = NextText(lines, static_cast<std::size_t>(number - lines.begin()) + 1);
        for (std::size_t i = 1; i < chapter.size(); ++i, ++at) {
            ASSERT_LT(at, lines.size());
            EXPECT_EQ(lines[at], chapter[i]);
        }
    }
    // Lettered sections, in order.
    at = 0;
    // The search starts again from the top because these sections lie within the chapters just
    // checked. Moving `at` past each match keeps the order and tells the first "A)" from the
    // second.
    for (const char* section :
         {"A) CARATTERISTICHE DELLE BUSTE E DELLE CARTOLINE", "B) INVII IN BUSTA PRIVA DI FINESTRA",
          "C) INVII IN BUSTA DOTATA DI FINESTRA CON PANNELLO TRASPARENTE",
          "A) POSIZIONAMENTO INDIRIZZO DEL MITTENTE",
          "B) POSIZIONAMENTO INDIRIZZO DEL DESTINATARIO",
          "C) INDICAZIONE DELLA VIA (PENULTIMA RIGA)",
          "D) INDICAZIONE DELLA DESTINAZIONE (ULTIMA RIGA)", "ESEMPI ESPLICATIVI"}) {
        const auto found =
            std::find(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(), section);
        ASSERT_NE(found, lines.end()) << section;
        at = static_cast<std::size_t>(found - lines.begin()) + 1;
    }
    // cp1252 letters arrive as themselves, and no line keeps its CR.
    EXPECT_TRUE(Form1->RichEdit1->toPlainText().contains(QStringLiteral("esatto \u00E8 la prima")));
    EXPECT_FALSE(Form1->RichEdit1->toPlainText().contains(QLatin1Char('\r')));
}

TEST_F(NotesWindows, MailNotesHaveTheirTitleSourceAndSections) {
    const Strings lines = TrimmedLines(*Form2->RichEdit1);
    // Fatal on purpose: the fixed indexes used next rely on these lines being there.
    ASSERT_EQ(lines.size(), 148u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "INVII NORMALIZZATI");
    // The source note runs over two lines, so that no line is wider than the viewer.
    EXPECT_EQ((lines[2] + " " + lines[3])
                  .rfind("Fonte: Tariffe postali e telegrafiche per l'interno in vigore dal "
                         "16/1/92",
                         0),
              0u);
    std::size_t at = 0;
    for (const char* heading :
         {"1. Definizione", "2. Requisiti", "2.1 Requisiti comuni a tutti gli invii",
          "2.2 Requisiti degli invii in busta senza pannello trasparente",
          "2.3 Requisiti degli invii in busta con pannello trasparente",
          "2.4 Requisiti degli invii senza busta sotto forma di cartolina",
          "2.5 Requisiti degli invii senza busta sotto forma di moduli",
          "3. Invii che pur essendo rispondenti ai requisiti di cui innanzi, "
          "non",
          "4. Invii da considerare normalizzati."}) {
        const auto found =
            std::find(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(), heading);
        ASSERT_NE(found, lines.end()) << heading;
        at = static_cast<std::size_t>(found - lines.begin()) + 1;
        // This heading runs over two lines and the search matches the first, so `at` now points at
        // its continuation, which is checked here.
        if (heading[0] == '3') {
            ASSERT_LT(at, lines.size());
            EXPECT_EQ(lines[at], "sono considerati normalizzati.");
        }
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "2.1.1 Forma rettangolare, con la lunghezza "
                        "(lato maggiore) pari ad"),
              lines.end());
}
} // namespace
