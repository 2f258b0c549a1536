/*
 * Defines the global Form1 and passes TNotesForm its two texts.
 */
#include "UsageNotesForm.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TNotesForm("Note sull'utilizzo del C.A.P.", ":/notes/usage-notes.txt") {
}
