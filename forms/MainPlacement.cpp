// The main window's placement: its outer bounds as the placement record sees them, its
// minimum tracking size, and the events that tell it where the frame is.
#include "MainPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

namespace {
TWindowState ToWindowState(Qt::WindowStates states) {
    if (states & Qt::WindowMinimized) {
        return TWindowState::wsMinimized;
    }
    if (states & Qt::WindowMaximized) {
        return TWindowState::wsMaximized;
    }
    return TWindowState::wsNormal;
}
} // namespace

TWindowState TCapForm::PlacementAdapter::WindowState() const {
    return m_startMinimised ? TWindowState::wsMinimized : ToWindowState(m_form.windowState());
}

void TCapForm::PlacementAdapter::SetWindowState(TWindowState state) {
    // Under X, new bounds take a minimised window back to normal, and one never shown is
    // mapped there and then (during the splash, as a normal window as often as not). Until
    // it is first shown the window stays normal, takes its bounds, and is minimised last.
    m_startMinimised = state == TWindowState::wsMinimized && !m_form.m_shown;
    switch (state) {
    case TWindowState::wsMinimized:
        m_form.setWindowState(m_startMinimised ? Qt::WindowNoState : Qt::WindowMinimized);
        break;
    case TWindowState::wsMaximized:
        m_form.setWindowState(Qt::WindowMaximized);
        break;
    case TWindowState::wsNormal:
        m_form.setWindowState(Qt::WindowNoState);
        break;
    }
}

QMargins TCapForm::PlacementAdapter::Frame() const {
    const QWindow* window = m_form.windowHandle();
    const QMargins frame = window ? window->frameMargins() : QMargins();
    // Before the manager has framed the window, some platforms measure a "frame" against
    // the root window and come up with negative sides.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) {
        return {};
    }
    return frame;
}

void TCapForm::PlacementAdapter::StartMinimised() {
    if (m_startMinimised) {
        m_startMinimised = false;
        m_form.setWindowState(Qt::WindowMinimized);
    }
}

void TCapForm::PlacementAdapter::FrameMayHaveChanged() {
    const QMargins frame = Frame();
    // Kept for reading back at shutdown, when a closed window may have lost its frame.
    if (!frame.isNull()) {
        m_seenFrame = frame;
    }
    // Only a normal window has bounds of its own to take; the others wait to be restored.
    if (m_form.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return;
    }
    if (frame == m_applied) {
        // Same known frame: whatever moved the window (the user, mostly), these are its
        // bounds now. While no frame is known the window is still on its way to them.
        if (!frame.isNull()) {
            m_outer = {m_form.frameGeometry().topLeft(), m_form.frameSize()};
        }
        return;
    }
    // The frame came or changed. Once the window stands where it was put (managers keep the
    // frame's top-left corner and the client size), put it there again with this frame.
    // Until then it is between two steps of the manager's work (a restore, say, resizes
    // before it moves): wait for the next one.
    const QRect client = m_form.geometry();
    const QSize askedClient = m_outer.Size.shrunkBy(m_applied);
    if (client.topLeft() - QPoint(frame.left(), frame.top()) == m_outer.Pos &&
        client.size() == askedClient.expandedTo(m_form.minimumSize())) {
        Apply();
    }
}

void TCapForm::PlacementAdapter::Apply() {
    m_applied = Frame();
    if (!m_applied.isNull()) {
        m_seenFrame = m_applied;
    }
    m_form.ApplyMinimumTrackingSize();
    const QSize client = m_outer.Size.shrunkBy(m_applied);
    m_form.resize(client);
    // A hidden window keeps the same position as its own, or showing it would give the
    // window system the client's position instead.
    QWindow* window = m_form.windowHandle();
    if (!window || !m_form.isVisible()) {
        m_form.move(m_outer.Pos);
    }
    if (!window) {
        return;
    }
    const QSize size = client.expandedTo(m_form.minimumSize());
    if (m_applied.isNull()) {
        // The frame's top-left corner is asked for, so the manager draws the frame there
        // whatever size it turns out to have.
        window->resize(size);
        window->setFramePosition(m_outer.Pos);
        return;
    }
    // With the frame known, the client's own place is asked for. Asking for the frame's
    // corner would have Qt take that corner for the client's place until the manager
    // answers (and a move handled meanwhile would put the window there in Qt's eyes), and
    // would switch the window's gravity between two requests the manager may read together.
    // The place is clamped far beyond any screen, so that a record at the ends of the int
    // range overflows no rectangle edge.
    const auto clientAt = [](int outer, int frame) {
        return static_cast<int>(
            std::clamp<qint64>(qint64{outer} + frame, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    };
    window->setGeometry(QRect(QPoint(clientAt(m_outer.Pos.x(), m_applied.left()),
                                     clientAt(m_outer.Pos.y(), m_applied.top())),
                              size));
}

int TCapForm::PlacementAdapter::ClampOuter(int value, bool horizontal) const {
    int limit = 16384;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->virtualGeometry();
        limit = std::max(horizontal ? desk.width() : desk.height(), 1) + 64;
    }
    return std::clamp(value, 0, limit);
}

PlacementWindow& TCapForm::Placement() {
    return *m_placement;
}

// The frame may not be dragged, nor the program size the window, below 500 by 135 outer pixels.
void TCapForm::ApplyMinimumTrackingSize() {
    const QMargins frame = m_placement->Frame();
    setMinimumSize(std::max(0, MinTrackWidth - frame.left() - frame.right()),
                   std::max(0, MinTrackHeight - frame.top() - frame.bottom()));
}

void TCapForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown) {
        return;
    }
    m_shown = true;
    // The window exists on the screen only now: give it its bounds again, as the outer bounds
    // of whatever frame is already known.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        m_placement->Reapply();
    }
    // Showing still hands the window system the widget's geometry before mapping; the native
    // window's own show event comes after that and just before the mapping.
    if (m_placement->StartsMinimised()) {
        if (QWindow* window = windowHandle()) {
            window->installEventFilter(this);
        } else {
            m_placement->StartMinimised();
        }
    }
}

bool TCapForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Show) {
        watched->removeEventFilter(this);
        m_placement->StartMinimised();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TCapForm::event(QEvent* event) {
    const bool result = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (m_shown) {
            m_placement->FrameMayHaveChanged();
        }
        break;
    default:
        break;
    }
    return result;
}
