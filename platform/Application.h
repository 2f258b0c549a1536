#pragma once

#include <QApplication>
#include <QString>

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

// Loads Qt's own Italian texts (standard buttons, the edit boxes' context menu) from the given
// directory, Qt's translations directory when it is empty. Without the file nothing changes and
// false is returned; the program then simply speaks Qt's English in those places.
bool LoadQtTranslations(QCoreApplication& app, const QString& directory = {});
