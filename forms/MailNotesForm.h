#pragma once

#include "NotesForm.h"

// The normalised-mail notes window: what a letter needs to count as normalised.
class TForm2 : public TNotesForm {
    Q_OBJECT
public:
    TForm2();
};

// Created at start-up, right after the main window; null before and after the run.
extern TForm2* Form2;
