#include "forms/Main.h"
#include "platform/Application.h"
#include "tables/ProgramDir.h"

#include <memory>

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    // Links resolved: the tables and ZIPLO.INI live beside the real executable.
    SetProgramPath(QApplication::applicationFilePath().toLocal8Bit().toStdString());
    auto capForm = std::make_unique<TCapForm>();
    capForm->show();
    const int result = QApplication::exec();
    capForm.reset();
    return result;
}
