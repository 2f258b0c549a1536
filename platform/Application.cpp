#include "Application.h"

#include "ErrorBox.h"
#include "Font.h"

#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>
#include <QWidget>

#include <exception>

#ifndef _WIN32
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};

extern "C" void OnTerminateSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}
} // namespace
#endif

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("ZIPLO"));
    setApplicationDisplayName(QStringLiteral("ZIPLO"));
    InstallFontSubstitutes();
    LoadQtTranslations(*this);
    QuitOnTerminateSignal();
}

void CatchEndSignals() {
#ifndef _WIN32
    if (signalPipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
#endif
}

void TApplication::QuitOnTerminateSignal() {
#ifndef _WIN32
    CatchEndSignals();
    if (signalPipe[0] == -1) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
        RequestEnd();
    });
#endif
}

void TApplication::RequestEnd() {
    // During start-up (an error box's loop, the splash) the main window is not shown yet and
    // there is no main loop to quit: remember the request until there is.
    m_endRequested = true;
    if (m_running) {
        EndOnRequest();
    }
}

void TApplication::EndRun() {
    auto* app = qobject_cast<TApplication*>(instance());
    if (app && !app->m_running) {
        app->RequestEnd();
        return;
    }
    quit();
}

void TApplication::EndOnRequest() {
    // The main window is the first top-level window that is not a tool window.
    for (QWidget* w : topLevelWidgets()) {
        if (w->isWindow() && w->isVisible() && !(w->windowFlags() & Qt::Tool)) {
            w->close();
        }
    }
    quit();
}

int TApplication::Run(QWidget& mainWindow) {
    // Start-up handled no events (the window system counts a request to close among the user's
    // input): what came meanwhile, a close of the splash say, is taken now, before the window
    // is shown for nothing.
    sync();
    m_running = true;
    if (m_endRequested) {
        QMetaObject::invokeMethod(this, &TApplication::EndOnRequest, Qt::QueuedConnection);
    } else {
        mainWindow.show();
    }
    const int result = exec();
    // Honoured: a later run (a test's) starts afresh.
    m_running = false;
    m_endRequested = false;
    return result;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportError(e);
    } catch (...) {
        ReportError("Unknown error");
    }
    return false;
}

bool LoadQtTranslations(QCoreApplication& app, const QString& directory) {
    const QString from =
        directory.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : directory;
    // Italian whatever the system's locale: the program's own texts are Italian too.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_it"), from)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
