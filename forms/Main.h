#pragma once

#include <QMainWindow>

class TCapForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TCapForm(QWidget* parent = nullptr);
};
