#pragma once

#include <QApplication>
#include <QString>

#include <memory>

class QAbstractNativeEventFilter;

// Catches the requests to end the process (SIGTERM, SIGINT, SIGHUP) from the very start, before
// the application object exists; the application object acts on them once it can.
void CatchEndSignals();

// The application object: an exception that escapes an event handler is reported like any
// other error instead of ending the program.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the main window and runs the main loop until the window closes. A request to end
    // that came during start-up ends the run at once, without showing the window.
    int Run(QWidget& mainWindow);
    bool EndRequested() const { return m_endRequested; }

    // Ends the run as closing the main window does. Before the main loop runs (during start-up,
    // while the splash shows) QCoreApplication::quit() would be lost: the request is kept until
    // the loop starts.
    static void EndRun();

    // The window system's request to close a window (its close box). Qt drops such a request
    // while a modal box blocks the window: a close that comes the moment an error box is
    // dismissed, before the box has gone, would be lost. A blocked window gets it here instead,
    // from the loop that is running, as the window's own close; true when it was taken.
    bool TakeBlockedClose(QWidget& window);

private:
    // A request to end the process (logout, kill, the terminal closing) closes the main window
    // as "Esci" would, so the settings are saved.
    void QuitOnTerminateSignal();
    void RequestEnd();
    void EndOnRequest();
    // Passes the window system's close requests for blocked windows to TakeBlockedClose.
    void WatchBlockedCloses();

    std::unique_ptr<QAbstractNativeEventFilter> m_closeFilter;
    bool m_running = false;
    bool m_endRequested = false;
};

// Loads Qt's own Italian texts (standard buttons, the edit boxes' context menu) from the given
// directory, Qt's translations directory when it is empty. Without the file nothing changes and
// false is returned; the program then simply speaks Qt's English in those places.
bool LoadQtTranslations(QCoreApplication& app, const QString& directory = {});
