#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class TImage;
class TLabel;
class TSystemInfo;
class TUrlLabel;

// The maker's contact address, a setting of the build (cp1252).
const char* ContactEmail();

// The About window: borderless, black, centred, shown modally; a new one for every opening.
// Pressing on its surface and dragging moves it.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // Throws when the registered user name cannot be read; nothing is shown then.
    explicit TAboutForm(QWidget* owner);

    QWidget* Bevel1;
    QWidget* Bevel2;
    TLabel* Label1; // unused caption holder, kept hidden
    TLabel* Label2;
    TLabel* Label6;
    QWidget* Bevel3;
    TLabel* Label4;
    QWidget* Bevel4;
    TLabel* Label8;
    QPushButton* Button1;
    TLabel* Label9;
    TLabel* L1;
    TLabel* Label10;
    TLabel* Label7;
    TImage* Image2;
    QWidget* Panel1;
    TUrlLabel* UrlLabel2;
    TSystemInfo* SystemInfo1;

    void FormCreate();

    // Shows the window modally and returns its modal result.
    int ShowModal();

    // Tests show the window without a nested loop of its own: the hook gets the window in place
    // of the modal showing and returns the modal result. An empty one restores exec().
    using ShowModalHook = std::function<int(TAboutForm&)>;
    static void SetShowModalHook(ShowModalHook hook);

    static constexpr int ClientWidth = 360;
    static constexpr int ClientHeight = 389;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildLayout();

    // Dragging by hand, where the window system cannot move the window itself.
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_pressPos;
};
