#include "Application.h"

#include "ErrorBox.h"
#include "Font.h"

#include <QAbstractNativeEventFilter>
#include <QLibraryInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <cstring>
#include <exception>
#include <memory>

#ifdef ZIPLO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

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
    WatchBlockedCloses();
}

TApplication::~TApplication() {
    if (m_closeFilter) {
        removeNativeEventFilter(m_closeFilter.get());
    }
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
        return;
    }
    // A box that holds start-up up (an error's) is closed: the program is ending.
    while (QWidget* box = activeModalWidget()) {
        if (!box->close()) {
            break;
        }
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

bool TApplication::TakeBlockedClose(QWidget& window) {
    const QWindow* modal = modalWindow();
    const QWindow* target = window.windowHandle();
    if (!window.isWindow() || modal == nullptr || target == nullptr || target == modal) {
        return false;
    }
    // A window opened from the modal one is not blocked by it.
    for (const QWindow* owner = target->transientParent(); owner;
         owner = owner->transientParent()) {
        if (owner == modal) {
            return false;
        }
    }
    // Delivered by the loop, not from inside the window system's event: the window's close may
    // end the loops (the box's and the main one).
    QPointer<QWidget> guard(&window);
    QMetaObject::invokeMethod(
        this,
        [guard] {
            if (guard) {
                guard->close();
            }
        },
        Qt::QueuedConnection);
    return true;
}

#ifdef ZIPLO_HAVE_XCB
namespace {
// The close requests of an X window manager: WM_DELETE_WINDOW of the WM_PROTOCOLS.
class BlockedCloseFilter : public QAbstractNativeEventFilter {
public:
    explicit BlockedCloseFilter(TApplication& app) : m_app(app) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            return false;
        }
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        if (request->format != 32 || !Atoms() || request->type != m_protocols ||
            request->data.data32[0] != m_deleteWindow) {
            return false;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->internalWinId() == request->window) {
                return m_app.TakeBlockedClose(*window);
            }
        }
        return false;
    }

private:
    bool Atoms() {
        if (m_protocols != XCB_ATOM_NONE) {
            return true;
        }
        const auto* x11 = m_app.nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (connection == nullptr) {
            return false;
        }
        const auto intern = [connection](const char* name) {
            const auto cookie =
                xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name);
            const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
                xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
            return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        };
        m_deleteWindow = intern("WM_DELETE_WINDOW");
        if (m_deleteWindow != XCB_ATOM_NONE) {
            m_protocols = intern("WM_PROTOCOLS");
        }
        return m_protocols != XCB_ATOM_NONE;
    }

    TApplication& m_app;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_deleteWindow = XCB_ATOM_NONE;
};
} // namespace
#endif

void TApplication::WatchBlockedCloses() {
#ifdef ZIPLO_HAVE_XCB
    if (platformName() == QLatin1String("xcb")) {
        m_closeFilter = std::make_unique<BlockedCloseFilter>(*this);
        installNativeEventFilter(m_closeFilter.get());
    }
#endif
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
