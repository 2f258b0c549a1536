#pragma once

#include <QApplication>

// The application object: an exception that escapes an event handler is reported like any
// other error instead of ending the program.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    // A request to end the process (logout, kill) closes the main window as "Esci" would, so
    // the settings are saved.
    void QuitOnTerminateSignal();
};
