#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// A notes window: a tool window with a read-only fixed-pitch text and a "Chiudi" button. It is
// created hidden once, shown and brought to the front on demand, and only ever hidden again,
// so the text keeps its scroll position and selection between showings.
class TNotesForm : public QWidget {
    Q_OBJECT
public:
    // document: a resource path of cp1252 text, one paragraph per line.
    TNotesForm(const char* caption, const char* document);

    QPlainTextEdit* RichEdit1;
    QWidget* Panel1;
    QPushButton* BitBtn1;

    void BitBtn1Click();

    // Makes the window visible (centred on the screen the first time) and brings it to the
    // front; returns at once.
    void ShowNotes();

    static constexpr int ClientWidth = 618;
    static constexpr int ClientHeight = 400;
    static constexpr int PanelHeight = 46;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_placed = false;
};
