/*
 * Turns exceptions and texts into one message and shows it. RunGuarded catches what a handler
 * throws and passes it to ReportError, which adds the full stop, decodes the text and hands it to
 * Show. Show gives it to the installed reporter, or opens a modal box when there is none.
 */
#include "ErrorBox.h"

#include "AnsiText.h"
#include "PathText.h"
#include "program/Error.h"

#include <QApplication>
#include <QMessageBox>

#include <string_view>

namespace {
ErrorReporter& Reporter() {
    static ErrorReporter reporter;
    return reporter;
}

void Show(const QString& text) {
    if (Reporter()) {
        Reporter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ZIPLO"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // File names and values from the settings are shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
} // namespace

std::string WithFullStop(std::string text) {
    // A letter or "?" is above "." and gets a full stop; ".", "!" and ")" are not. The cast keeps
    // accented cp1252 letters, above 127, from counting as negative.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text.push_back('.');
    }
    return text;
}

void SetErrorReporter(ErrorReporter reporter) {
    Reporter() = std::move(reporter);
}

QString ErrorText(const std::exception& error) {
    const std::string shown = WithFullStop(error.what());
    const auto* ours = dynamic_cast<const ZiploError*>(&error);
    // Falls back to plain cp1252 when there is no file name or its range does not fit in the text,
    // where substr could throw.
    if (ours == nullptr || ours->FileNameLength() == 0 ||
        ours->FileNameAt() + ours->FileNameLength() > shown.size()) {
        return FromAnsi(shown);
    }
    const std::string_view all(shown);
    const std::size_t at = ours->FileNameAt();
    const std::size_t end = at + ours->FileNameLength();
    const std::string_view name = all.substr(at, end - at);
    // The full stop was added at the end, so the offsets still hold: a name at 5 of length 3
    // splits the text into 0-5, 5-8 and the rest.
    return FromAnsi(all.substr(0, at)) + FromPathText(name) + FromAnsi(all.substr(end));
}

void ReportError(const std::exception& error) {
    Show(ErrorText(error));
}

void ReportError(const std::string& text) {
    Show(FromAnsi(WithFullStop(text)));
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        // By reference, so ErrorText can still recognise a ZiploError.
        ReportError(e);
    } catch (...) {
        ReportError("Unknown error");
    }
}
