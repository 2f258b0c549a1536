/*
 * Supplies the mail-notes window with its title and text resource.
 */
#include "MailNotesForm.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() : TNotesForm("Note", ":/notes/mail-notes.txt") {
}
