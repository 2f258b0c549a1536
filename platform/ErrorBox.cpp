#include "ErrorBox.h"

#include "AnsiText.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace {
ErrorReporter& Reporter() {
    static ErrorReporter reporter;
    return reporter;
}
} // namespace

std::string WithFullStop(std::string text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text.push_back('.');
    }
    return text;
}

void SetErrorReporter(ErrorReporter reporter) {
    Reporter() = std::move(reporter);
}

void ReportError(const std::string& text) {
    const std::string shown = WithFullStop(text);
    if (Reporter()) {
        Reporter()(shown);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ZIPLO"), FromAnsi(shown),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ReportError(e.what());
    } catch (...) {
        ReportError("Unknown error");
    }
}
