// The main window's commands that open the About window and the notes windows.
#include "Main.h"

void TCapForm::InformazionisuZIPLO1Click() {
}

void TCapForm::LogoClick() {
    About1Click();
}

void TCapForm::About1Click() {
}

void TCapForm::NotesullusodelCAP1Click() {
}

void TCapForm::Note1Click() {
}
