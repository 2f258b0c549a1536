#pragma once

#include "platform/Controls.h"

#include <functional>
#include <string>

// A label that opens a link (a "mailto:" address, a web page) with the desktop's handler when
// clicked.
class TUrlLabel : public TLabel {
    Q_OBJECT
public:
    using TLabel::TLabel;

    // cp1252, stored as written: blanks around it are kept and passed on.
    const std::string& URL() const { return m_url; }
    void SetURL(const std::string& url) { m_url = url; }

    // The label's own click event, run before the link is opened.
    std::function<void()> OnClick;

    // Opens URL, or the caption when URL is blank; nothing when both are blank.
    virtual void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::string m_url;
};
