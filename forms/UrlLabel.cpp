/*
 * Opens a link when the left button is released inside the label. OnClick runs before the texts
 * are tested, so it can still change them.
 */
#include "UrlLabel.h"

#include "platform/Services.h"

#include <QMouseEvent>

#include <string_view>

namespace {
// Blank for this purpose is any code from 0 to 32.
bool IsBlank(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, accented cp1252 letters are negative and would pass for blanks
        // without the cast.
        if (static_cast<unsigned char>(c) > ' ') {
            return false;
        }
    }
    return true;
}
} // namespace

void TUrlLabel::Click() {
    if (OnClick) {
        OnClick();
    }
    if (!IsBlank(m_url)) {
        ShellOpen(m_url);
    } else if (!IsBlank(Caption())) {
        ShellOpen(Caption());
    }
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent* event) {
    TLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Click();
    }
}
