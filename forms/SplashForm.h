#pragma once

#include <QWidget>

class QFrame;
class TClockFace;
class TImage;
class TLabel;

// The splash shown while the main window reads its settings and first table: black, no frame,
// on top, centred; only the status line L1 and the clock L2 change.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* owner);

    QWidget* Panel1;
    TImage* Image1;
    TLabel* Label9;
    TLabel* Label8;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label2;
    TLabel* Label1;
    TLabel* Label5;
    QFrame* Bevel1;
    TClockFace* L2;
    TLabel* L1;

    // Paints the whole splash now.
    void PaintNow();

protected:
    // While the program starts the splash is its only window, and closing it (where the window
    // manager offers that) asks the program to end: the run ends as soon as start-up is done,
    // and saves the settings as any close does.
    void closeEvent(QCloseEvent* event) override;
};
