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

    // Controls, named as in the window's layout.
    QFrame* Panel2;
    TImage* Logo;
    TRzLabel* RzLabel1;
    TMemo* dummy;
    TLabel* C1;
    TLabel* Label6;
    TLabel* Label7;
    TEdit* Ed1;
    TLabel* Label1;
    QComboBox* CB1;
    QToolButton* SpeedButton1;
    QFrame* Panel3;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TEdit* l0;
    TEdit* l1;
    TEdit* l2;
    QToolButton* SB2;
    QWidget* Panel1;
    THeader* Header1;
    TListBox* CAPLB;
    QMenu* File1;
    QAction* Controllaunelenco1;
    QAction* Esci1;
    QMenu* About1;
    QAction* InformazionisuZIPLO1;
    QAction* NotesullusodelCAP1;
    QAction* Note1;
    QMenu* PopupMenu1;
    QAction* Font1;
    QAction* Coloresfondo1;
    QTimer* Timer1;
    TFontDialog* FontDialog1;
    TColorDialog* ColorDialog1;
    TListCheck* ListCheck1;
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
