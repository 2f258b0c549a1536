#include "forms/Main.h"
#include "CommandLine.h"
#include "forms/MailNotesForm.h"
#include "forms/UsageNotesForm.h"
#include "platform/Application.h"
#include "platform/PathText.h"
#include "program/ProgramDir.h"

#include <iostream>
#include <memory>

int main(int argc, char* argv[]) {
    if (const auto status = AnswerInfoOption(argc, argv, std::cout)) {
        return *status;
    }
    // Qt takes a while to start: a request to end that comes meanwhile must not kill unsaved.
    CatchEndSignals();
    TApplication app(argc, argv);
    // Links resolved: the tables and ZIPLO.INI live beside the real executable.
    SetProgramPath(ToPathText(QApplication::applicationFilePath()));
    auto capForm = std::make_unique<TCapForm>();
    // The notes windows live for the whole run, hidden until their menu items show them.
    auto form2 = std::make_unique<TForm2>();
    Form2 = form2.get();
    auto form1 = std::make_unique<TForm1>();
    Form1 = form1.get();
    const int result = app.Run(*capForm);
    capForm.reset();
    Form1 = nullptr;
    form1.reset();
    Form2 = nullptr;
    form2.reset();
    return result;
}
