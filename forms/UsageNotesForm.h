#pragma once

#include "NotesForm.h"

// The usage-notes window: how postal codes are used and how mail is addressed.
class TForm1 : public TNotesForm {
    Q_OBJECT
public:
    TForm1();
};

// Created at start-up, after Form2; null before and after the run.
extern TForm1* Form1;
