#pragma once

// The main window's placement adapter, private to the window's own files.
#include "Main.h"

#include <QMargins>
#include <QPoint>
#include <QSize>

// The placement record sees the window's outer bounds, frame included. Under a window manager
// the frame is known only once the window is mapped, and the manager may report it even later:
// the intended outer bounds are kept and given again whenever the frame changes, as long as the
// window still stands where they were last given (so the user's own moves are never undone).
class TCapForm::PlacementAdapter : public PlacementWindow {
public:
    explicit PlacementAdapter(TCapForm& form) : m_form(form) {}

    TWindowState WindowState() const override;
    void SetWindowState(TWindowState state) override;
    int Top() const override { return OuterTopLeft().y(); }
    int Left() const override { return OuterTopLeft().x(); }
    int Width() const override { return OuterSize().width(); }
    int Height() const override { return OuterSize().height(); }
    void SetTop(int top) override {
        m_outer.Pos.setY(top);
        Apply();
    }
    void SetLeft(int left) override {
        m_outer.Pos.setX(left);
        Apply();
    }
    void SetWidth(int width) override {
        m_outer.Size.setWidth(ClampOuter(width, true));
        Apply();
    }
    void SetHeight(int height) override {
        m_outer.Size.setHeight(ClampOuter(height, false));
        Apply();
    }

    // What the frame adds to the client area: nothing while it is not known.
    QMargins Frame() const;

    void Reapply() { Apply(); }

    bool StartsMinimised() const { return m_startMinimised; }
    // The window is about to be mapped with the bounds it was given: now it may be minimised.
    void StartMinimised();

    // Called on every move, resize and state change of the window.
    void FrameMayHaveChanged();

private:
    // The window's own bounds once it stands in the frame it was given; before that (not yet
    // shown, or minimised when the frame came) the bounds it is to take.
    bool Placed() const { return m_form.m_shown && m_seenFrame == m_applied; }
    QPoint OuterTopLeft() const {
        return Placed() ? m_form.frameGeometry().topLeft() : m_outer.Pos;
    }
    // Sizes come from frameSize(): at a position near the ends of the int range the frame
    // rectangle's right or bottom edge overflows, and width() taken from it would too.
    QSize OuterSize() const { return Placed() ? m_form.frameSize() : m_outer.Size; }

    void Apply();

    // The system's own limits: no window larger than the whole desktop, and none below zero
    // (a garbled record must not ask for a window of millions of pixels, nor overflow the
    // frame arithmetic on its way to the minimum tracking size).
    int ClampOuter(int value, bool horizontal) const;

    TCapForm& m_form;
    // Position and size kept apart: a QRect's edges overflow at positions near the ends of the
    // int range, which a stored record may hold.
    struct {
        QPoint Pos;
        QSize Size;
    } m_outer{{64, 173}, {TCapForm::DesignedWidth, TCapForm::DesignedHeight}};
    QMargins m_applied;
    QMargins m_seenFrame;
    bool m_startMinimised = false;
};
