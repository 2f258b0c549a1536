// A whole run as main() drives it: the main window is built (start-up runs in its constructor),
// TApplication::Run shows it and runs the main loop, and destroying it saves the settings. A
// program of its own, since each run leaves the application object's state behind it.
#include "CaseName.h"
#include "FormFixture.h"
#include "forms/SplashForm.h"
#include "platform/Application.h"
#include "platform/Services.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace {
const char* const StoredSettings = "[Generale]\r\nPosizione=0 200 100 420 560\r\n"
                                   "[Impostazioni generali]\r\nColore sfondo lista=255\r\n";

TSplashForm* ShownSplash() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* splash = qobject_cast<TSplashForm*>(w); splash && splash->isVisible()) {
            return splash;
        }
    }
    return nullptr;
}

// What the window system does when the user closes a window: a close event posted to its
// window, delivered when the program next handles events.
void PostCloseRequest(QWidget& window) {
    ASSERT_NE(window.windowHandle(), nullptr);
    QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);
}

// Counts the times a window is shown. Where it should not be, a run that shows it is ended
// with status 1, so that a failure cannot leave the main loop waiting for a close.
class ShowCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++Shows;
            if (EndRunOnShow) {
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
            }
            if (WhenShown) {
                QTimer::singleShot(0, qApp, std::exchange(WhenShown, {}));
            }
        }
        return QObject::eventFilter(watched, event);
    }
    int Shows = 0;
    bool EndRunOnShow = false;
    // Called once, by the running loop, after the window is shown.
    std::function<void()> WhenShown;
};

struct EarlyEnd {
    const char* name;
    // Run at the first step of the splash's clock, while start-up goes on (and handles no
    // events).
    std::function<void()> duringSplash;
    // Run once start-up is done, before the main loop.
    std::function<void(TCapForm&)> beforeLoop;
};

void PrintTo(const EarlyEnd& end, std::ostream* out) {
    *out << end.name;
}

TApplication& TheApp() {
    return *qobject_cast<TApplication*>(QCoreApplication::instance());
}

// Shows a modal error box as an error does, and while its loop runs asks the window system's
// close of `window`, which Qt itself would drop as the box blocks the window. The close must
// take the box away, or its loop would wait for a person.
void CloseWhileAnErrorBoxIsUp(QWidget& window) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ZIPLO"), QStringLiteral("Errore."),
                    QMessageBox::Ok);
    QTimer::singleShot(0, &box, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &box);
        // The box's own close is the box's business.
        EXPECT_FALSE(TheApp().TakeBlockedClose(box));
        EXPECT_TRUE(TheApp().TakeBlockedClose(window));
    });
    // A close that was lost leaves the box up: fail, and end whatever loop is left.
    QTimer::singleShot(10000, &box, [&] {
        ADD_FAILURE() << "the close did not take the error box away";
        box.reject();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    });
    box.exec();
}

void Nothing() {
}
void NothingYet(TCapForm&) {
}
} // namespace

class StartUp : public FormFixture {
protected:
    static TApplication& App() {
        return *qobject_cast<TApplication*>(QCoreApplication::instance());
    }

    // Builds the main window, calling `duringSplash` at the splash's first wait.
    void Create(const std::function<void()>& duringSplash) {
        bool first = true;
        SetWaitHook([&](int) {
            if (std::exchange(first, false)) {
                duringSplash();
            }
        });
        m_form = std::make_unique<TCapForm>();
        SetWaitHook({});
        m_form->installEventFilter(&m_shows);
    }

    std::string Saved(const std::string& key) const {
        const std::string ini = Ini();
        const std::size_t at = ini.find("\r\n" + key + "=");
        if (at == std::string::npos) {
            return "(none)";
        }
        const std::size_t from = at + key.size() + 3;
        return ini.substr(from, ini.find("\r\n", from) - from);
    }

    void ExpectSavedAsOnANormalClose() {
        const std::string ini = Ini();
        EXPECT_LT(ini.find("[Generale]"), ini.find("[Impostazioni generali]"));
        EXPECT_EQ(Saved("Posizione"), "0 200 100 420 560");
        EXPECT_EQ(Saved("Colore sfondo lista"), "255");
        EXPECT_EQ(Saved("Tag"), "0");
        EXPECT_TRUE(m_errors.empty());
    }

    ShowCounter m_shows;
};

class EndRequestedEarly : public StartUp, public testing::WithParamInterface<EarlyEnd> {};

// A request to end that comes before the main loop runs is kept: start-up completes, the loop
// ends at once without showing the window, and the settings are saved as on any close.
TEST_P(EndRequestedEarly, EndsTheRunAtOnceAndSaves) {
    m_dir.Write("ZIPLO.INI", StoredSettings);
    Create(GetParam().duringSplash);
    GetParam().beforeLoop(*m_form);
    m_shows.EndRunOnShow = true;
    EXPECT_EQ(App().Run(*m_form), 0);
    EXPECT_EQ(m_shows.Shows, 0);
    EXPECT_EQ(ShownSplash(), nullptr);
    Close();
    ExpectSavedAsOnANormalClose();
}

INSTANTIATE_TEST_SUITE_P(StartUp, EndRequestedEarly,
                         testing::Values(EarlyEnd{"SplashClosedWhileTheClockTurns",
                                                  [] {
                                                      TSplashForm* splash = ShownSplash();
                                                      ASSERT_NE(splash, nullptr);
                                                      PostCloseRequest(*splash);
                                                  },
                                                  NothingYet},
#ifndef _WIN32
                                         EarlyEnd{"TerminateSignalWhileTheClockTurns",
                                                  [] { std::raise(SIGTERM); }, NothingYet},
#endif
                                         EarlyEnd{"SplashClosedWhileAnErrorBoxIsUp",
                                                  [] {
                                                      TSplashForm* splash = ShownSplash();
                                                      ASSERT_NE(splash, nullptr);
                                                      CloseWhileAnErrorBoxIsUp(*splash);
                                                  },
                                                  NothingYet},
                                         EarlyEnd{"EsciBeforeTheLoop", Nothing,
                                                  [](TCapForm& form) { form.Esci1->trigger(); }},
                                         EarlyEnd{"MainWindowClosedBeforeTheLoop", Nothing,
                                                  [](TCapForm& form) { form.close(); }}),
                         CaseName());

// Without a request the window is shown once and the run lasts until it is closed: by "Esci" or
// by the window system's close request, each delivered by the running loop.
TEST_F(StartUp, RunShowsTheWindowAndEndsWhenItCloses) {
    for (const bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "Esci" : "close request");
        m_dir.Write("ZIPLO.INI", StoredSettings);
        Create(Nothing);
        EXPECT_FALSE(App().EndRequested());
        m_shows.WhenShown = [&] {
            EXPECT_TRUE(m_form->isVisible());
            if (byMenu) {
                m_form->Esci1->trigger();
            } else {
                PostCloseRequest(*m_form);
            }
        };
        EXPECT_EQ(App().Run(*m_form), 0);
        EXPECT_EQ(m_shows.Shows, 1);
        EXPECT_FALSE(m_form->isVisible());
        Close();
        ExpectSavedAsOnANormalClose();
        m_shows.Shows = 0;
    }
}

// The main window closed by the window system the moment an error box is dismissed, before the
// box has gone: the close is not lost, the run ends and the settings are saved as on any close.
TEST_F(StartUp, CloseWhileAnErrorBoxIsUpEndsTheRun) {
    m_dir.Write("ZIPLO.INI", StoredSettings);
    Create(Nothing);
    bool boxGone = false;
    m_shows.WhenShown = [&] {
        // Nothing blocks the window: Qt delivers its close itself.
        EXPECT_FALSE(App().TakeBlockedClose(*m_form));
        CloseWhileAnErrorBoxIsUp(*m_form);
        boxGone = true;
    };
    EXPECT_EQ(App().Run(*m_form), 0);
    EXPECT_TRUE(boxGone);
    EXPECT_FALSE(m_form->isVisible());
    Close();
    ExpectSavedAsOnANormalClose();
}
