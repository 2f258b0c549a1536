#pragma once

// The lookup window. Data flows one way through it:
//  - start-up: FormCreate reads ZIPLO.INI into the list's font and colours and the window's
//    placement, then loads "localita.txt" into CAPLB's row store;
//  - CB1Change loads the chosen table file into CAPLB (the only copy of a table);
//  - Ed1Change searches CAPLB and selects a row; drawing the selected row (CAPLBDrawItem) fills
//    l0, l1, l2, which enable SB2 and feed the copy commands;
//  - shutdown (FormDestroy) writes the placement, then the other settings, back to ZIPLO.INI.
// With "Tutti i CAP" the CAPs of every comune (comuni-cap.txt) are loaded beside the list, so that
// the search finds a comune by any of its CAPs. A list of addresses chosen with "Controlla un
// elenco..." (or dropped on the window) is checked on a thread of its own (ListCheck.h), and its
// progress and result are shown in windows of their own.

#include "ListCheck.h"
#include "platform/ListBox.h"
#include "settings/Placement.h"
#include "tables/CapSearch.h"
#include "tables/RowFields.h"

#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TCheckProgressForm;
class TCheckResultForm;
class TColorDialog;
class TEdit;
class TFontDialog;
class THeader;
class TImage;
class TLabel;
class TMemo;
class TRzLabel;

class TCapForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TCapForm(QWidget* parent = nullptr);
    ~TCapForm() override;

    // Controls, named as in the window's layout. Top to bottom: the top panel (search and the
    // found row's details), then the list under its header; the menus; what is never shown.
    QFrame* Panel2;              // the raised top panel, holding everything above the list
    TImage* Logo;                // the maker's small logo, top left; a click opens About
    TRzLabel* RzLabel1;          // "Norva" beside the logo, its relief cycled by Timer1
    TMemo* dummy;                // never shown: stages the text a copy puts on the clipboard
    TLabel* C1;                  // the number of rows in the list, under the logo
    TLabel* Label6;              // "Località", caption of the search box
    TLabel* Label7;              // "o via", its second line
    TEdit* Ed1;                  // the search box: the start of a name or of a CAP
    TLabel* Label1;              // "Elenco", caption of the chooser of lists
    QComboBox* CB1;              // the chooser of lists: "Tutti i CAP" or one of the cities
    QToolButton* SpeedButton1;   // grows or shrinks the window (Tag)
    QFrame* Panel3;              // the sunken panel of the selected row's details
    TLabel* Label2;              // caption of l0: "Località:" or "Via/Piazza:", as the list is
    TLabel* Label3;              // "CAP:", caption of l1
    TLabel* Label4;              // "Provincia:", caption of l2
    TEdit* l0;                   // the selected row's locality or street; a double click copies it
    TEdit* l1;                   // the selected row's CAP; a double click copies it
    TEdit* l2;                   // the selected row's province; a double click copies it
    QToolButton* SB2;            // copies the address lines made of l0, l1, l2
    QWidget* Panel1;             // below the top panel: the header and the list
    THeader* Header1;            // the list's column captions, their widths dragged by the user
    TListBox* CAPLB;             // the list: the chosen table's rows, one line each
    QMenu* File1;                // the "File" menu
    QAction* Controllaunelenco1; // File > "Controlla un elenco..."
    QAction* Esci1;              // File > "Esci"
    QMenu* About1;               // the "Note" menu
    QAction* InformazionisuZIPLO1; // Note > "Informazioni su ZIPLO": the About window
    QAction* NotesullusodelCAP1;   // Note > "Note sull'uso del C.A.P.": the usage notes
    QAction* Note1;                // Note > "Note": the mail notes
    QMenu* PopupMenu1;             // the list's context menu
    QAction* Font1;                // its "Font": the list's font
    QAction* Coloresfondo1;        // its "Colore sfondo": the list's background colour
    QTimer* Timer1;                // steps RzLabel1's relief twice a second
    TFontDialog* FontDialog1;      // the list's font dialog
    TColorDialog* ColorDialog1;    // the list's background colour dialog
    TListCheck* ListCheck1;        // checks a list of addresses on a thread of its own
    // The windows of the list being checked and of the last result, while they are open.
    QPointer<TCheckProgressForm> CheckProgressForm;
    QPointer<TCheckResultForm> CheckResultForm;

    // The grown (1) or shrunk (0) state of the window.
    int Tag = 0;

    // Handlers.
    void FormCreate();
    void FormDestroy();
    void Ed1Change();
    void CB1Change();
    void CAPLBDrawItem(ListCanvas& canvas, int index, const QRect& rect, bool selected);
    void Header1Sized(int section, int width);
    void CAPLBClick();
    void l0Change();
    void l0DblClick();
    void l1DblClick();
    void l2DblClick();
    void SB2Click();
    void SpeedButton1Click();
    void Font1Click();
    // Wnd: the dialog's window (not used).
    void FontDialog1Apply(QWidget* Wnd);
    void Coloresfondo1Click();
    void Timer1Timer();
    void Esci1Click();
    void InformazionisuZIPLO1Click();
    void LogoClick();
    void About1Click();
    void NotesullusodelCAP1Click();
    void Note1Click();
    void Controllaunelenco1Click();
    // Checks a list file as ziplo-check does, into the file ziplo-check would write (or, where
    // that folder refuses it, one the user names); path is in the file system's encoding.
    void CheckListFile(const std::string& path);
    void ListCheck1Progress(const TListCheck::Progress& progress);
    void ListCheck1End(const TListCheck::Result& result);

    void LoadINISettings();
    void SaveINISettings();
    void LoadDefaultTable();
    void ResetColumnWidths();

    const TRowFields& DrawnRow() const { return FDrawnRow; }
    // The window as the placement record sees it: outer bounds and state.
    PlacementWindow& Placement();

    // Designed outer size and the smallest size the frame may take.
    static constexpr int DesignedWidth = 500;
    static constexpr int DesignedHeight = 351;
    static constexpr int MinTrackWidth = 500;
    static constexpr int MinTrackHeight = 135;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class PlacementAdapter;

    // The window's layout, built once as the window is created: its parts top to bottom.
    void BuildLayout();
    void BuildSearchPanel(QVBoxLayout* clientLayout, const QFont& windowFont);
    void BuildDetailPanel();
    void BuildList(QVBoxLayout* clientLayout, const QFont& windowFont);
    void BuildMenus();
    void BuildHelpers();
    void SetTabOrder();
    void BindEvents();
    void ApplyMinimumTrackingSize();
    void InstallListDrop();
    void CheckDroppedList(const std::string& path);
    // comuni-cap.txt tied to the rows of "Tutti i CAP", or nothing for another list.
    void LoadPlaceCaps(bool localityList);
    // The checked list's file begun at out, or at a path the user chooses when that one is
    // refused; null when the user gives up.
    std::unique_ptr<AtomicFile> BeginCheckedList(const std::filesystem::path& in,
                                                 std::filesystem::path& out);

    TRowFields FDrawnRow;
    PlaceCaps m_placeCaps;
    // Where the chooser of lists opens (file system encoding).
    std::string m_listFolder;
    // Takes a list file dropped on the search box to the window, instead of its path as text.
    QObject* m_dropFilter = nullptr;
    TFont* FSavedFont = nullptr;
    PlacementAdapter* m_placement;
    bool m_destroyed = false;
    bool m_shown = false;
};
