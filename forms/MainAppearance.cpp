// The appearance commands of the main window: grow and shrink, list font and list colour.
#include "Main.h"

void TCapForm::SpeedButton1Click() {
    Tag = Tag == 0 ? 1 : 0;
    const int change = Panel1->height();
    resize(width(), Tag == 1 ? height() + change : height() - change);
}

void TCapForm::Font1Click() {
}

void TCapForm::Coloresfondo1Click() {
}
