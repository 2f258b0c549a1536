// A list of addresses checked from the window: the same file ziplo-check writes, progress while
// it runs, a cancel that leaves nothing, errors told in Italian, the result window's figures and
// buttons, a dropped list, and a place found by its CAP.
#include "CaseName.h"
#include "CheckFixture.h"
#include "FormFixture.h"

#include "CheckCommand.h"
#include "forms/CheckProgressForm.h"
#include "forms/CheckResultForm.h"
#include "forms/CheckTexts.h"
#include "forms/ListCheck.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/ShareBar.h"
#include "text/Csv.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gmock/gmock.h>

#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {
namespace fs = std::filesystem;
using testing::HasSubstr;

// One row of each outcome the fixture tables give, under a header of five columns; a Bologna
// row (its street table read when first needed) comes last.
const std::string Header = "Nome;Comune;Provincia;CAP;Indirizzo\r\n";
// Eight rows, so LongList(250) has 2,000. The accented letters are single bytes (\xEC is an i with
// a grave accent), not UTF-8. Bologna is the eighth row, so a held check has seven rows behind it.
const std::string Rows = "A;Forl\xEC;FC;47121;\r\n"
                         "B;Rimini;RN;;\r\n"
                         "C;Roma;RM;00184;\r\n"
                         "D;Paperopoli;;1;\r\n"
                         "F;Calliano;TN;38060;\r\n"
                         "G;San Teodoro;;;\r\n"
                         "H;Forl\xEC;;47100;\r\n"
                         "E;Bologna;BO;;Via Cavour 1\r\n";

// The header comes once, followed by the eight rows as often as asked.
std::string LongList(int repeats) {
    std::string list = Header;
    for (int i = 0; i < repeats; ++i) {
        list += Rows;
    }
    return list;
}

// Opens and closes on the test's word, so that a check can be held while the test acts: the
// checker asks for Bologna's street table when its first Bologna row comes.
struct Gate {
    // Guards both flags: the checking thread sets entered and waits for open, the test's thread
    // does the reverse.
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;

    // Runs on the checking thread and blocks it. The predicate covers spurious wake-ups and a gate
    // that was opened before the wait began. Nothing sets open back to false, so later calls pass
    // straight through.
    void Enter() {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    bool Entered() {
        std::lock_guard lock(mutex);
        return entered;
    }
    // May be called more than once: TearDown() opens the gate again after a test that already did.
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// The returned source holds its own share of the gate, so the gate outlives the test's pointer for
// as long as the checker keeps the source. The fixture tables are built once, when the source is
// made.
TableSource HeldAtBologna(const std::shared_ptr<Gate>& gate) {
    return [gate, tables = FixtureSource()](std::string_view name) {
        if (name == "bologna.txt") {
            // Blocks before the table is handed over, so the Bologna row cannot be finished while
            // the gate is closed.
            gate->Enter();
        }
        return tables(name);
    };
}

class ListCheckTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        for (const auto& [name, bytes] : FixtureTables()) {
            m_dir.Write(name, bytes);
        }
        // Lists get a folder of their own, so its entries show exactly what a check left behind.
        // The command's output goes to the other one.
        fs::create_directories(m_dir.Path() / "lists");
        fs::create_directories(m_dir.Path() / "ref");
    }
    void TearDown() override {
        // A test that ended early may have left the check waiting. The window waits for its worker
        // when it is destroyed, so without this the base class's TearDown() would hang.
        if (m_gate) {
            m_gate->Open();
        }
        FormFixture::TearDown();
    }

    std::string WriteList(const std::string& bytes, const std::string& name = "list.csv") {
        return m_dir.Write("lists/" + name, bytes);
    }

    // What ziplo-check writes for the same list, and its summary.
    std::string Command(const std::string& list, std::string* summary = nullptr) {
        const std::string out = m_dir.File("ref/expected.csv");
        // An empty temporary file serves as the command's input, so it can never wait for the
        // terminal. The pointer closes it at the end.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::tmpfile(), &std::fclose);
        std::ostringstream err;
        // The summary arrives on the error stream, which therefore serves both as the failure
        // message and as the result for the caller.
        EXPECT_EQ(RunZiploCheck({list, out}, FoundTables(), {in.get(), stdout, &err}), 0)
            << err.str();
        if (summary != nullptr) {
            *summary = err.str();
        }
        return ReadWholeFile(out);
    }

    // Chooses the list with "Controlla un elenco..." and waits for the check to end.
    void CheckFromMenu(TCapForm& f, const std::string& list) {
        // Set before the trigger, because the chooser is asked while the command runs.
        m_openAnswer = list;
        f.Controllaunelenco1->trigger();
        WaitForEnd(f);
    }
    void WaitForEnd(TCapForm& f) {
        // qWaitFor() goes on processing events while it waits, so the worker's messages reach the
        // window. After 20 seconds the test fails instead of hanging.
        EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.ListCheck1->Running(); }, 20'000));
        // Delivers whatever is still queued when Running() turns false, so the checks see the
        // final windows.
        QCoreApplication::processEvents();
    }
    // Starts the window and checks the list from the menu, the check held at its first Bologna
    // row until the test opens m_gate.
    TCapForm& StartHeld(const std::string& list) {
        TCapForm& f = Start();
        m_gate = std::make_shared<Gate>();
        // Replaced between start and trigger: the window has to exist, and the check must not have
        // begun with the ordinary source.
        f.ListCheck1->Tables = HeldAtBologna(m_gate);
        m_openAnswer = list;
        f.Controllaunelenco1->trigger();
        // When this succeeds, the worker is inside Gate::Enter() and stays there, so the test can
        // act without racing it.
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_gate->Entered(); }, 20'000));
        return f;
    }

    std::vector<std::string> ListEntries() const { return Entries(m_dir.Path() / "lists"); }

    // Null unless StartHeld() was used.
    std::shared_ptr<Gate> m_gate;
};

// ---- the check ----------------------------------------------------------------------------

TEST_F(ListCheckTest, MenuOffersTheCheckWithItsMnemonic) {
    TCapForm& f = Start();
    const QList<QAction*> actions = f.File1->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0], f.Controllaunelenco1);
    EXPECT_EQ(f.Controllaunelenco1->text(), QStringLiteral("&Controlla un elenco..."));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2], f.Esci1);
}

TEST_F(ListCheckTest, WritesWhatZiploCheckWritesBesideTheList) {
    const std::string list = WriteList(Header + Rows);
    TCapForm& f = Start();
    CheckFromMenu(f, list);
    EXPECT_EQ(m_openAsked, 1);
    // The front() is evaluated only when the check fails, and then there is at least one error to
    // show.
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"list-checked.csv", "list.csv"}));
    // Equal byte for byte to the command's output, which lies in the other folder and does not
    // disturb the entries checked above.
    EXPECT_EQ(ReadWholeFile(m_dir.File("lists/list-checked.csv")), Command(list));
    EXPECT_EQ(ReadWholeFile(list), Header + Rows);
    ASSERT_TRUE(f.CheckResultForm);
    EXPECT_TRUE(f.CheckResultForm->isVisible());
    // The progress form may be gone or merely hidden; both count as closed.
    EXPECT_FALSE(f.CheckProgressForm && f.CheckProgressForm->isVisible());
}

TEST_F(ListCheckTest, ChooserCancelledChecksNothing) {
    WriteList(Header + Rows);
    TCapForm& f = Start();
    // The empty answer stands for a cancelled chooser. No check starts, so the wait inside ends at
    // once.
    CheckFromMenu(f, "");
    EXPECT_EQ(m_openAsked, 1);
    EXPECT_FALSE(f.ListCheck1->Running());
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"list.csv"});
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(ListCheckTest, ProgressComesWhileTheListIsChecked) {
    const std::string list = WriteList(LongList(250)); // 2,000 rows
    TCapForm& f = Start();
    // No minimum time between reports, so their number depends on the rows alone and not on the
    // machine's speed.
    f.ListCheck1->ProgressInterval = std::chrono::milliseconds(0);
    std::vector<TListCheck::Progress> seen;
    // The window's own handler is kept and called from the new one, so the progress form goes on
    // being updated during the test.
    const auto shown = f.ListCheck1->OnProgress;
    f.ListCheck1->OnProgress = [&](const TListCheck::Progress& p) {
        seen.push_back(p);
        shown(p);
    };
    CheckFromMenu(f, list);
    // Every 256 rows, then once more when every row is checked and the list goes to the disk.
    ASSERT_EQ(seen.size(), 8u);
    // 2,000 rows hold seven full steps of 256, the seventh at row 1,792. The eighth report is the
    // one for writing.
    EXPECT_TRUE(seen.back().Writing);
    EXPECT_EQ(seen.back().Rows, 2000u);
    // Taken off so that the loop sees the reports made during the checking alone.
    seen.pop_back();
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_FALSE(seen[i].Writing);
        EXPECT_EQ(seen[i].Rows, (i + 1) * TListCheck::RowsPerLook);
        EXPECT_EQ(seen[i].Total, fs::file_size(list));
        // The last of these reports comes at row 1,792 of 2,000, so there are still bytes to read
        // at every one of them.
        EXPECT_LT(seen[i].Bytes, seen[i].Total);
        if (i > 0) {
            EXPECT_GT(seen[i].Bytes, seen[i - 1].Bytes);
            // Two reports can fall within the same clock reading, so equal times are allowed while
            // the bytes must grow.
            EXPECT_GE(seen[i].Seconds, seen[i - 1].Seconds);
        }
    }
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(ListCheckTest, ProgressWindowShowsRowsPartAndTimeLeft) {
    // The file does not have to exist: the form just shows the name, without its folder.
    TCheckProgressForm form(nullptr, fs::path("/tmp/soci.csv"));
    EXPECT_EQ(form.ListLabel->text(), QStringLiteral("Controllo di \u00ABsoci.csv\u00BB"));
    // 250 of 1,000 bytes took 2 seconds. The remaining 750 are three times as many, which gives 6
    // seconds.
    form.ShowProgress({12'345, 250, 1000, 2.0});
    EXPECT_EQ(form.ProgressBar1->value(), 250);
    EXPECT_EQ(form.RowsLabel->text(), QStringLiteral("12.345 righe controllate"));
    EXPECT_EQ(form.TimeLabel->text(), QStringLiteral("Tempo rimanente: circa 6 secondi"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.ProgressBar1)->text(QAccessible::Name),
              QStringLiteral("Avanzamento del controllo"));
    form.ShowProgress({20'000, 1000, 1000, 3.0, true});
    // A QProgressBar whose minimum and maximum are both 0 shows movement instead of a part done,
    // which suits a write of unknown length.
    EXPECT_EQ(form.ProgressBar1->maximum(), 0); // busy
    EXPECT_EQ(form.RowsLabel->text(), QStringLiteral("20.000 righe controllate"));
    EXPECT_EQ(form.TimeLabel->text(), QStringLiteral("Scrittura dell'elenco controllato..."));
    bool cancelled = false;
    form.OnCancel = [&cancelled] { cancelled = true; };
    // Escape has to take the same way as the Cancel button and ask through OnCancel.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(cancelled);
}

TEST_F(ListCheckTest, CancelStopsTheCheckAndLeavesNoFile) {
    // 800 rows, held at the eighth, so there is plenty left to do when the cancel comes.
    const std::string list = WriteList(LongList(100));
    TCapForm& f = StartHeld(list);
    ASSERT_TRUE(f.CheckProgressForm);
    EXPECT_TRUE(f.CheckProgressForm->isVisible());
    QTest::mouseClick(f.CheckProgressForm->CancelButton, Qt::LeftButton);
    // Checked with the gate still closed: the progress window goes at once and does not wait for
    // the worker to notice.
    EXPECT_FALSE(f.CheckProgressForm && f.CheckProgressForm->isVisible());
    // Opened after the cancel, so the worker finds the request as soon as it goes on.
    m_gate->Open();
    WaitForEnd(f);
    // Neither a checked list nor a partly written file may be left.
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"list.csv"});
    EXPECT_FALSE(f.CheckResultForm);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(ListCheckTest, WindowAnswersWhileAListIsChecked) {
    // Replaces the fixture's table before Start(), so that ROMA is known to be at index 1.
    m_dir.Write("localita.txt", "RIMINI\t47921\tRN\t0541\r\nROMA\t00100\tRM\t06\r\n");
    const std::string list = WriteList(LongList(10));
    TCapForm& f = StartHeld(list);
    // The check is held on its own thread; the window searches, selects and paints.
    EXPECT_TRUE(f.ListCheck1->Running());
    QTest::keyClicks(f.Ed1, QStringLiteral("rom"));
    EXPECT_EQ(f.CAPLB->ItemIndex(), 1);
    EXPECT_EQ(f.l0->Text(), "ROMA");
    // A second list waits for the first.
    f.Controllaunelenco1->trigger();
    // The second command is answered with a beep and does not disturb the running check, which
    // ends normally below.
    EXPECT_EQ(m_beeps, 1);
    m_gate->Open();
    WaitForEnd(f);
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"list-checked.csv", "list.csv"}));
}

TEST_F(ListCheckTest, ClosingTheWindowStopsTheCheck) {
    const std::string list = WriteList(LongList(100));
    TCapForm& f = StartHeld(list);
    // Opened only once the window, going, has asked its worker to stop: until the worker ends,
    // the window waits for it, and the check is still there to ask.
    const TListCheck* check = f.ListCheck1;
    // Close() blocks this thread until the worker ends, so the gate has to be opened from another
    // one. The thread takes its own share of the gate.
    std::thread opener([gate = m_gate, check] {
        while (!check->CancelRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        gate->Open();
    });
    Close();
    // A std::thread that is still joinable when destroyed ends the program, so it is joined before
    // the checks.
    opener.join();
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"list.csv"});
}

// ---- where it goes ------------------------------------------------------------------------

TEST_F(ListCheckTest, FolderThatRefusesTheFileAsksWhereToSave) {
    const std::string list = WriteList(Header + Rows);
    // A folder where the checked list would go: the default is refused, root or not.
    fs::create_directory(m_dir.Path() / "lists" / "list-checked.csv");
    m_saveAnswers = {m_dir.File("ref/chosen.csv")};
    TCapForm& f = Start();
    CheckFromMenu(f, list);
    // The question suggests the path that was refused, and one valid answer is enough.
    EXPECT_EQ(m_saveAsked, std::vector<std::string>{m_dir.File("lists/list-checked.csv")});
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(ReadWholeFile(m_dir.File("ref/chosen.csv")), Command(list));
}

TEST_F(ListCheckTest, SaveCancelledWritesNothing) {
    const std::string list = WriteList(Header + Rows);
    fs::create_directory(m_dir.Path() / "lists" / "list-checked.csv");
    // m_saveAnswers is empty, so the hook answers with an empty name, which means cancel.
    TCapForm& f = Start();
    CheckFromMenu(f, list);
    EXPECT_EQ(m_saveAsked.size(), 1u);
    EXPECT_FALSE(f.ListCheck1->Running());
    EXPECT_FALSE(f.CheckProgressForm);
    EXPECT_TRUE(m_errors.empty());
    // "list-checked.csv" here is the directory made above, not a file from the check.
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"list-checked.csv", "list.csv"}));
}

TEST_F(ListCheckTest, TheListItselfIsNeverTheOutput) {
    const std::string list = WriteList(Header + Rows);
    fs::create_directory(m_dir.Path() / "lists" / "list-checked.csv");
    // One answer for two questions: the list's own path is refused with an error, the program asks
    // again, and with no answer left the second question counts as cancelled.
    m_saveAnswers = {list};
    TCapForm& f = Start();
    CheckFromMenu(f, list);
    EXPECT_EQ(m_saveAsked.size(), 2u);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_THAT(m_errors[0], HasSubstr("non pu\xC3\xB2 prendere il posto dell'elenco list.csv"));
    // The source must be untouched even though it was named as the output.
    EXPECT_EQ(ReadWholeFile(list), Header + Rows);
}

// ---- errors -------------------------------------------------------------------------------

struct ErrorCase {
    const char* name;
    // A std::string and not a plain pointer, because some of the lists contain NUL bytes.
    std::string list;
    const char* message; // UTF-8, as the box shows it
};
// googletest would otherwise print the bytes of the struct in its messages.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ListErrors : public ListCheckTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ListErrors, AreToldInItalianAndWriteNothing) {
    const std::string list = WriteList(GetParam().list);
    TCapForm& f = Start();
    CheckFromMenu(f, list);
    ASSERT_EQ(m_errors.size(), 1u);
    // A part of the text is compared, so a case can give just the words that set its error apart.
    EXPECT_THAT(m_errors[0], HasSubstr(GetParam().message));
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"list.csv"});
    EXPECT_FALSE(f.CheckResultForm);
    EXPECT_FALSE(f.CheckProgressForm && f.CheckProgressForm->isVisible());
}

// The two lists with NUL bytes give their length, 16 and 13, since a literal taken as a C string
// would end at the first NUL. The UTF-16 mark is a literal of its own because a hexadecimal escape
// takes in all hex digits that follow: "\xFEc" would be read as one character.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListErrors,
    testing::Values(
        ErrorCase{"NoComuneColumn", "Nome;Via\r\nA;Via Roma 1\r\n",
                  "L'elenco list.csv non ha una colonna del comune."},
        ErrorCase{"TwoComuneColumns", "Comune di nascita;Comune di residenza\r\nA;B\r\n",
                  "Nell'elenco list.csv due colonne potrebbero essere la stessa, e ZIPLO non sa "
                  "quale usare (two columns fit the comune equally: \"Comune di nascita\" (column "
                  "1) and \"Comune di residenza\" (column 2)"},
        ErrorCase{"Utf16",
                  std::string("\xFF\xFE"
                              "c\0o\0m\0u\0n\0e\0\n\0",
                              16),
                  "\xC3\xA8 salvato in UTF-16, che ZIPLO non legge. Apritelo nel foglio di "
                  "calcolo e salvatelo come CSV"},
        ErrorCase{"NulBytes", std::string("comune\nRoma\0\n", 13),
                  "Il file list.csv non \xC3\xA8 un elenco di testo."},
        ErrorCase{"Empty", "", "Il file list.csv \xC3\xA8 vuoto"},
        ErrorCase{"QuoteNeverClosed", "comune\n\"Roma\n",
                  "L'elenco list.csv non si legge come CSV (line 2: a quoted field is not "
                  "closed)."}),
    CaseName{});

TEST_F(ListCheckTest, ListThatCannotBeReadIsToldAtOnce) {
    TCapForm& f = Start();
    m_openAnswer = m_dir.File("lists/gone.csv");
    f.Controllaunelenco1->trigger();
    // No wait is needed: opening the file fails within the command itself, before a check is
    // started.
    EXPECT_FALSE(f.ListCheck1->Running());
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], "Non \xC3\xA8 possibile leggere il file " +
                               m_dir.File("lists/gone.csv") +
                               ". Controllate che ci sia ancora e che abbiate il permesso di "
                               "leggerlo, poi riprovate.");
    EXPECT_TRUE(ListEntries().empty());
}

TEST_F(ListCheckTest, MissingTablesAreTold) {
    const std::string list = WriteList(Header + Rows);
    // Removed before the window starts, so the check never gets to see this table.
    fs::remove(m_dir.Path() / "comuni-cap.txt");
    TCapForm& f = Start();
    CheckFromMenu(f, list);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_THAT(m_errors[0], HasSubstr("manca la tabella dei CAP dei comuni (comuni-cap.txt)"));
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"list.csv"});
}

#ifndef _WIN32
// A write the system refuses half way (here a file-size limit, which binds root too) leaves no
// file behind and says why.
TEST_F(ListCheckTest, WriteRefusedHalfWayLeavesNoFile) {
    // The output must be larger than the limit set below, so that the write fails after part of it
    // has gone to the disk.
    const std::string list =
        WriteList(LongList(5000)); // 40,000 rows, its output written 1 MB at a time
    TCapForm& f = Start();
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the program can report.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    // Just the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    // Set after the list was written, since that file is itself well over 64 KiB.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    CheckFromMenu(f, list);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and signal handling apply to the whole process, and the ASSERT below can leave the
    // test, so both are restored before it.
    std::signal(SIGXFSZ, savedSignal);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], "Non \xC3\xA8 stato possibile scrivere l'elenco controllato " +
                               m_dir.File("lists/list-checked.csv") +
                               " (il file \xC3\xA8 troppo grande per quel disco). Nessun file "
                               "\xC3\xA8 stato scritto: riprovate, o salvate l'elenco in "
                               "un'altra cartella.");
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"list.csv"});
}
#endif

TEST(CheckTexts, FullDiskIsToldAsSuch) {
    const FileError full("cannot write /x/list-checked.csv: No space left on device",
                         std::make_error_code(std::errc::no_space_on_device));
    const ZiploError message =
        CheckTexts::FailureMessage(full, "/x/list.csv", "/x/list-checked.csv");
    // what() carries the message in single-byte text, where \xE8 is an accented e. The error box
    // tests see the same letter as \xC3\xA8, because the reporter gets it converted to UTF-8.
    EXPECT_STREQ(message.what(), "Il disco \xE8 pieno: l'elenco controllato /x/list-checked.csv "
                                 "non \xE8 stato scritto. Liberate spazio sul disco e riprovate.");
}

// A disk or share that fails while the list is read is no fault of the list's: the message does
// not send the user to the spreadsheet.
TEST(CheckTexts, AFileThatCannotBeReadIsNotCalledBadCsv) {
    const ZiploError unreadable = CheckTexts::FailureMessage(
        CsvReadError("read error: Input/output error"), "/x/list.csv", "/x/list-checked.csv");
    EXPECT_STREQ(unreadable.what(),
                 "Non \xE8 stato possibile leggere l'elenco list.csv (read error: Input/output "
                 "error). Nessun file \xE8 stato scritto: riprovate, o copiate l'elenco in "
                 "un'altra cartella.");
    // The counterpart: an error in the text's form keeps the wording about CSV, so the two kinds
    // are really told apart by type.
    const ZiploError bad = CheckTexts::FailureMessage(CsvError("line 3: a quoted field is not "
                                                               "closed"),
                                                      "/x/list.csv", "/x/list-checked.csv");
    EXPECT_NE(std::string(bad.what()).find("non si legge come CSV"), std::string::npos);
}

// A count and a total with the two texts made from them: the rows with their noun, and the share
// as a percentage.
struct FigureCase {
    const char* name;
    std::size_t count;
    std::size_t total;
    const char* rows;
    const char* share;
};
void PrintTo(const FigureCase& c, std::ostream* os) {
    *os << c.name;
}
class Figures : public testing::TestWithParam<FigureCase> {};

TEST_P(Figures, ReadTheItalianWay) {
    EXPECT_EQ(CheckTexts::Rows(GetParam().count), QString::fromUtf8(GetParam().rows));
    EXPECT_EQ(CheckTexts::Share(GetParam().count, GetParam().total),
              QString::fromUtf8(GetParam().share));
}

// 8,012 of 11,613 is 68.99%, shown as 69,0%. 5 of 11,613 is 0.04%, which would round to zero, so
// it is told as less than 0,1% to keep it apart from none at all. A total of zero gives 0,0% and
// no division, and a count of one takes the singular.
INSTANTIATE_TEST_SUITE_P(
    CheckTexts, Figures,
    testing::Values(FigureCase{"One", 1, 3, "1 riga", "33,3%"},
                    FigureCase{"Thousands", 8012, 11613, "8.012 righe", "69,0%"},
                    FigureCase{"FewOfMany", 5, 11613, "5 righe", "< 0,1%"},
                    FigureCase{"None", 0, 11613, "0 righe", "0,0%"},
                    FigureCase{"OfNothing", 0, 0, "0 righe", "0,0%"},
                    FigureCase{"All", 1'000'000, 1'000'000, "1.000.000 righe", "100,0%"}),
    CaseName{});

// Seconds passed and bytes read out of the total, with the text expected for the time that
// remains.
struct TimeCase {
    const char* name;
    double seconds;
    std::uint64_t bytes;
    std::uint64_t total;
    const char* text;
};
void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.name;
}
class TimeLeft : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeLeft, IsToldOnceThePaceIsKnown) {
    EXPECT_EQ(CheckTexts::TimeLeft(GetParam().seconds, GetParam().bytes, GetParam().total),
              QString::fromUtf8(GetParam().text));
}

// The time left is seconds * (total - bytes) / bytes: 2 * 75 / 25 = 6 seconds, 30 * 2 / 1 = 60
// seconds told as one minute, and 60 * 90 / 10 = 540 seconds told as 9 minutes. 2 * 1 / 99 is
// under a second. After 0.2 seconds the pace is not yet trusted, and with no bytes read there is
// nothing to divide by, so both say it is being worked out.
INSTANTIATE_TEST_SUITE_P(CheckTexts, TimeLeft,
                         testing::Values(TimeCase{"TooEarly", 0.2, 10, 100, "in calcolo"},
                                         TimeCase{"NothingRead", 3, 0, 100, "in calcolo"},
                                         TimeCase{"AlmostDone", 2, 99, 100, "meno di un secondo"},
                                         TimeCase{"OneSecond", 1, 50, 100, "circa un secondo"},
                                         TimeCase{"Seconds", 2, 25, 100, "circa 6 secondi"},
                                         TimeCase{"OneMinute", 30, 1, 3, "circa un minuto"},
                                         TimeCase{"Minutes", 60, 10, 100, "circa 9 minuti"}),
                         CaseName{});

// ---- the result ---------------------------------------------------------------------------

// The count of each outcome from ziplo-check's summary ("  ok: 2").
std::map<std::string, std::size_t> CommandCounts(const std::string& summary) {
    std::map<std::string, std::size_t> counts;
    for (std::size_t i = 0; i < OutcomeCount; ++i) {
        const std::string name(OutcomeText(static_cast<Outcome>(i)));
        // The leading spaces and the colon belong to the key, so a name cannot match inside a
        // longer one.
        const std::string key = "  " + name + ": ";
        const std::size_t at = summary.find(key);
        EXPECT_NE(at, std::string::npos) << name;
        // stoul() stops at the first character that is not a digit, so the rest of the summary may
        // follow. A missing name has already failed the check above and counts as 0, which lets
        // the loop go on.
        counts[name] = at == std::string::npos ? 0 : std::stoul(summary.substr(at + key.size()));
    }
    return counts;
}

TEST_F(ListCheckTest, ResultWindowShowsEachOutcomeAsZiploCheckCountsIt) {
    const std::string list = WriteList(LongList(3));
    std::string summary;
    Command(list, &summary);
    const auto counts = CommandCounts(summary);
    TCapForm& f = Start();
    CheckFromMenu(f, list);
    ASSERT_TRUE(f.CheckResultForm);
    const TCheckResultForm& r = *f.CheckResultForm;
    // The text goes on with the time the check took, which differs from run to run, so the
    // comparison stops before it.
    EXPECT_THAT(r.SummaryLabel->text().toStdString(),
                HasSubstr("\xC2\xABlist.csv\xC2\xBB: 24 righe controllate in "));
    EXPECT_EQ(r.WrittenLabel->text(),
              QStringLiteral("Elenco controllato: ") +
                  QString::fromStdString(m_dir.File("lists/list-checked.csv")));
    std::size_t seen = 0;
    for (std::size_t i = 0; i < OutcomeCount; ++i) {
        const TShareBar& bar = *r.Bars[i];
        const std::string name(OutcomeText(static_cast<Outcome>(i)));
        const std::size_t count = counts.at(name);
        seen += count;
        EXPECT_EQ(bar.Caption().toStdString(), name);
        // The figures join the count and its share of the 24 rows, for example "3 (12,5%)".
        EXPECT_EQ(bar.Figures(),
                  QStringLiteral("%1 (%2)").arg(count).arg(CheckTexts::Share(count, 24)));
        EXPECT_DOUBLE_EQ(bar.Share(), count / 24.0);
        // The name a screen reader speaks has to carry the outcome and its rows in words, as the
        // bar itself is just drawn.
        const QString spoken =
            QAccessible::queryAccessibleInterface(r.Bars[i])->text(QAccessible::Name);
        EXPECT_TRUE(spoken.startsWith(QString::fromStdString(name) + QStringLiteral(": ") +
                                      CheckTexts::Rows(count) + QStringLiteral(", ")))
            << spoken.toStdString();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(r.Bars[i])->role(),
                  QAccessible::StaticText);
    }
    // The counts add up to the 24 rows, so no row is left out or counted twice.
    EXPECT_EQ(seen, 24u);
    std::vector<std::string> columns;
    for (const QLabel* label : r.ColumnLabels) {
        columns.push_back(label->text().toStdString());
    }
    EXPECT_EQ(columns, (std::vector<std::string>{"Comune: Comune", "Provincia: Provincia",
                                                 "CAP: CAP", "Indirizzo: Indirizzo"}));
}

TEST_F(ListCheckTest, BarsTellGoodFromBadByColourPatternAndLength) {
    // Filled in by hand, without running a check, so the shares are known and include both a very
    // small one and an empty one.
    TListCheck::Result result;
    result.In = "/x/list.csv";
    result.Out = "/x/list-checked.csv";
    result.Summary.Rows = 100;
    // In the order of Outcome. The counts add up to the 100 rows, so each one is also its
    // percentage.
    result.Summary.Counts = {60, 10, 20, 5, 3, 0, 1, 1};
    TCheckResultForm form(nullptr, result);
    form.resize(700, form.sizeHint().height());
    form.show();
    // The bars get their final sizes once the form is laid out and shown, so rectangles are read
    // after this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto bar = [&form](Outcome o) { return form.Bars[static_cast<std::size_t>(o)]; };
    // Good, to be looked at and wrong each look alike, and each differs from the others in
    // colour and in pattern.
    EXPECT_EQ(bar(Outcome::Ok)->Color(), bar(Outcome::Completed)->Color());
    EXPECT_EQ(bar(Outcome::Different)->Color(), bar(Outcome::UnknownComune)->Color());
    EXPECT_EQ(bar(Outcome::ComuneCap)->Pattern(), bar(Outcome::Ambiguous)->Pattern());
    EXPECT_NE(bar(Outcome::Ok)->Color(), bar(Outcome::Different)->Color());
    EXPECT_NE(bar(Outcome::Ok)->Pattern(), bar(Outcome::ComuneCap)->Pattern());
    EXPECT_NE(bar(Outcome::ComuneCap)->Pattern(), bar(Outcome::Different)->Pattern());
    // Lengths follow the shares; a single row still shows, none shows nothing.
    const int track = bar(Outcome::Ok)->TrackRect().width();
    // One pixel of tolerance for rounding a share to whole pixels.
    EXPECT_NEAR(bar(Outcome::Ok)->BarRect().width(), track * 0.6, 1);
    EXPECT_NEAR(bar(Outcome::Different)->BarRect().width(), track * 0.2, 1);
    EXPECT_GT(bar(Outcome::UnknownComune)->BarRect().width(), 0);
    EXPECT_EQ(bar(Outcome::StreetNotFound)->BarRect().width(), 0);
    // Bars line up: every track starts and ends at the same place.
    for (const TShareBar* b : form.Bars) {
        EXPECT_EQ(b->TrackRect(), bar(Outcome::Ok)->TrackRect());
    }
    // The drawn bar holds its colour.
    const QImage image = bar(Outcome::Ok)->grab().toImage();
    const QRect filled = bar(Outcome::Ok)->BarRect();
    // Compares the middle of the filled part with the colour the bar reports, so the property and
    // the painting cannot drift apart.
    EXPECT_EQ(image.pixelColor(filled.center()), bar(Outcome::Ok)->Color());
    std::vector<QString> legend;
    for (const QLabel* label : form.LegendLabels) {
        legend.push_back(label->text());
    }
    EXPECT_EQ(legend,
              (std::vector<QString>{QStringLiteral("a posto"), QStringLiteral("da verificare"),
                                    QStringLiteral("da correggere")}));
}

TEST_F(ListCheckTest, ResultButtonsOpenTheListAndItsFolderFromTheKeyboard) {
    const std::string list = WriteList(Header + Rows);
    TCapForm& f = Start();
    CheckFromMenu(f, list);
    ASSERT_TRUE(f.CheckResultForm);
    TCheckResultForm& r = *f.CheckResultForm;
    EXPECT_EQ(r.OpenListButton->text(), QStringLiteral("&Apri l'elenco controllato"));
    // The spoken name comes without the "&", which marks the mnemonic in the button's text.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(r.OpenListButton)->text(QAccessible::Name),
              QStringLiteral("Apri l'elenco controllato"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(r.OpenFolderButton)->text(QAccessible::Name),
              QStringLiteral("Apri la cartella"));
    EXPECT_EQ(r.CloseButton->text(), QStringLiteral("Chiudi"));
    for (QPushButton* b : {r.OpenListButton, r.OpenFolderButton, r.CloseButton}) {
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << b->text().toStdString();
    }
    // Space presses a button as a click does, so both actions are proved to work without a mouse.
    QTest::keyClick(r.OpenListButton, Qt::Key_Space);
    QTest::keyClick(r.OpenFolderButton, Qt::Key_Space);
    // The targets are encoded file URLs in the order of the key presses: first the list, then its
    // folder.
    EXPECT_EQ(m_opened,
              (std::vector<std::string>{
                  QUrl::fromLocalFile(QString::fromStdString(m_dir.File("lists/list-checked.csv")))
                      .toEncoded()
                      .toStdString(),
                  QUrl::fromLocalFile(QString::fromStdString(m_dir.File("lists")))
                      .toEncoded()
                      .toStdString()}));
    QTest::keyClick(&r, Qt::Key_Escape);
    // Closing may hide the form or destroy it, so the pointer is tested before it is used.
    EXPECT_FALSE(f.CheckResultForm && f.CheckResultForm->isVisible());
}

// ---- dropping -----------------------------------------------------------------------------

void Drop(QWidget* on, const std::string& path) {
    // Lives on the stack, which is enough because sendEvent() returns only after the event was
    // handled.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    // Carries the path as text besides the URL, so a text field could take it for something to
    // insert.
    data.setText(QString::fromStdString(path));
    const QPointF at(on->width() / 2.0, on->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on, &enter);
    // A widget that refuses the enter event would not be sent a drop by Qt, so this has to hold
    // before the drop is tried.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(on, &drop);
    EXPECT_TRUE(drop.isAccepted());
}

TEST_F(ListCheckTest, ListDroppedOnTheWindowIsChecked) {
    const std::string list = WriteList(Header + Rows);
    TCapForm& f = Start();
    Drop(&f, list);
    // Waits for the result form first: if the check had not begun when the drop returned,
    // Running() would be false and WaitForEnd() would be satisfied too early.
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.CheckResultForm != nullptr; }, 20'000));
    WaitForEnd(f);
    EXPECT_EQ(ReadWholeFile(m_dir.File("lists/list-checked.csv")), Command(list));
}

TEST_F(ListCheckTest, ListDroppedOnTheSearchBoxIsCheckedNotTyped) {
    const std::string list = WriteList(Header + Rows);
    TCapForm& f = Start();
    Drop(f.Ed1, list);
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.CheckResultForm != nullptr; }, 20'000));
    WaitForEnd(f);
    // The dragged data also held the path as text, so an empty box shows that the drop was taken
    // as a file.
    EXPECT_EQ(f.Ed1->Text(), "");
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"list-checked.csv", "list.csv"}));
}

#ifdef ZIPLO_SHEET_FIXTURES
TEST_F(ListCheckTest, ASpreadsheetDroppedIsCheckedIntoAWorkbook) {
    // Works on a copy in the lists folder, so the output lands there too and the fixture workbook
    // is not touched.
    const std::string list =
        WriteList(ReadWholeFile(std::string(ZIPLO_SHEET_FIXTURES) + "/tiny.xlsx"), "tiny.xlsx");
    TCapForm& f = Start();
    Drop(&f, list);
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.CheckResultForm != nullptr; }, 20'000));
    WaitForEnd(f);
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"tiny-checked.xlsx", "tiny.xlsx"}));
    ASSERT_TRUE(f.CheckResultForm && f.CheckResultForm->SheetLabel);
    EXPECT_EQ(f.CheckResultForm->SheetLabel->text(),
              QStringLiteral("Foglio controllato: \u00ABElenco\u00BB. Gli altri fogli della "
                             "cartella di lavoro (1) non sono stati copiati nell'elenco "
                             "controllato."));
    // One of the sheet's two rows, which is 50,0%.
    EXPECT_EQ(f.CheckResultForm->Bars[static_cast<std::size_t>(Outcome::ComuneCap)]->Figures(),
              QStringLiteral("1 (50,0%)"));
    QTest::keyClick(f.CheckResultForm->OpenListButton, Qt::Key_Space);
    EXPECT_EQ(m_opened,
              (std::vector<std::string>{
                  QUrl::fromLocalFile(QString::fromStdString(m_dir.File("lists/tiny-checked.xlsx")))
                      .toEncoded()
                      .toStdString()}));
}
#endif

TEST_F(ListCheckTest, OtherFilesAreNotTaken) {
    const std::string other = m_dir.Write("lists/notes.pdf", "%PDF");
    TCapForm& f = Start();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &enter);
    // Refusing the enter event is enough to keep the file out, so no drop is sent here.
    EXPECT_FALSE(enter.isAccepted());
}

// ---- a place by its CAP -------------------------------------------------------------------

TEST_F(ListCheckTest, SearchFindsAPlaceByAnyOfItsCaps) {
    // ROMA has just 00100 in this table and RIMINI 47921, so finding them by another CAP needs the
    // other tables.
    m_dir.Write("localita.txt", "RIMINI\t47921\tRN\t0541\r\nROMA\t00100\tRM\t06\r\n"
                                "ROMANO\t24058\tBG\t\r\n");
    m_dir.Write("roma.txt", "ANGELO (VIA DELL')\t00186\tRM\t\r\n"
                            "CAVOUR (VIA)\t00184\tRM\tdispari 1-99\r\n"
                            "FIORI (PIAZZA DEI)\t00186\tRM\t\r\n");
    TCapForm& f = Start();
    QTest::keyClicks(f.Ed1, QStringLiteral("00184"));
    EXPECT_EQ(f.CAPLB->ItemIndex(), 1);
    EXPECT_EQ(f.l0->Text(), "ROMA");
    // 47923 is in none of the tables written here; it comes from those that SetUp() put beside the
    // program.
    f.Ed1->SetText("47923");
    EXPECT_EQ(f.l0->Text(), "RIMINI");
    // A street list: the first street of the CAP.
    Choose(21);
    f.Ed1->SetText("00184");
    EXPECT_EQ(f.l0->Text(), "CAVOUR (VIA)");
    // Two streets have this CAP, ANGELO at index 0 and FIORI at index 2. The first one wins.
    f.Ed1->SetText("00186");
    EXPECT_EQ(f.CAPLB->ItemIndex(), 0);
    // Back in "Tutti i CAP" the comuni's CAPs are there again.
    Choose(0);
    // Shows that the street list's search did not stay behind: 00199 belongs to no street above
    // and leads to the comune again.
    f.Ed1->SetText("00199");
    EXPECT_EQ(f.l0->Text(), "ROMA");
    EXPECT_TRUE(m_errors.empty());
}
} // namespace
