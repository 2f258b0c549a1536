// The appearance commands of the main window: grow and shrink, list font and list colour.
#include "Main.h"

#include "platform/ColorDialog.h"
#include "platform/FontDialog.h"
#include "program/Error.h"

#include <QWidget>

void TCapForm::SpeedButton1Click() {
    Tag = Tag == 0 ? 1 : 0;
    // The list area's height at the moment of the click; the minimum size bounds the result.
    const int change = Panel1->height();
    resize(width(), Tag == 1 ? height() + change : height() - change);
}

void TCapForm::Font1Click() {
    FontDialog1->Font().Assign(CAPLB->Font());
    if (FontDialog1->Execute()) {
        CAPLB->Font().Assign(FontDialog1->Font());
        return;
    }
    // FSavedFont is the list's own font: the list keeps what it has now, an applied font
    // included. It is unset only when start-up stopped early.
    if (FSavedFont == nullptr) {
        throw ZiploError("No saved font to restore for the list");
    }
    CAPLB->Font().Assign(*FSavedFont);
}

void TCapForm::FontDialog1Apply(QWidget* /*Wnd*/) {
    CAPLB->Font().Assign(FontDialog1->Font());
}

void TCapForm::Coloresfondo1Click() {
    ColorDialog1->Color = CAPLB->Color();
    if (ColorDialog1->Execute()) {
        CAPLB->SetColor(ColorDialog1->Color);
    }
}
