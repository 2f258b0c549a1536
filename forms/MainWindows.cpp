// The main window's commands that open the About window and the notes windows.
#include "AboutForm.h"
#include "MailNotesForm.h"
#include "Main.h"
#include "UsageNotesForm.h"

#include <memory>

void TCapForm::InformazionisuZIPLO1Click() {
    About1Click();
}

void TCapForm::LogoClick() {
    About1Click();
}

// A fresh window for every opening, destroyed however the showing ends; when creating it fails
// there is nothing to show or destroy.
void TCapForm::About1Click() {
    const std::unique_ptr<TAboutForm> AboutForm(new TAboutForm(this));
    AboutForm->ShowModal();
}

void TCapForm::NotesullusodelCAP1Click() {
    if (Form1) {
        Form1->ShowNotes();
    }
}

void TCapForm::Note1Click() {
    if (Form2) {
        Form2->ShowNotes();
    }
}
