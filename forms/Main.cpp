#include "Main.h"

TCapForm::TCapForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("ZIPLO"));
    resize(500, 351);
}
