#include "forms/Main.h"
#include "tables/ProgramDir.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZIPLO"));
    SetProgramPath(QApplication::applicationFilePath().toStdString());
    TCapForm capForm;
    capForm.show();
    return QApplication::exec();
}
