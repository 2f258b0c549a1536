#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <utility>

// The default exception handler: an error ends the handler that raised it and its text is shown
// in a box captioned "ZIPLO" with an error icon and OK; the program goes on.

// Appends a full stop when the last character's code is greater than that of ".".
std::string WithFullStop(std::string text);

// What the box shows for an error, full stop included. The text is cp1252; a file name that a
// ZiploError carries is decoded as the file system spells names.
QString ErrorText(const std::exception& error);

// Shows (or, with a reporter installed, records) an error.
void ReportError(const std::exception& error);
// The same for a text of our own, in cp1252.
void ReportError(const std::string& text);

// Tests install a recorder of the texts as shown; an empty function restores the message box.
using ErrorReporter = std::function<void(const QString& text)>;
void SetErrorReporter(ErrorReporter reporter);

// Runs an event handler; any exception it throws is reported and swallowed.
void RunGuarded(const std::function<void()>& handler);

// Wraps a handler for connect(): the wrapped call runs guarded.
template <class F> auto Guarded(F&& f) {
    return [fn = std::forward<F>(f)](auto&&...) { RunGuarded(fn); };
}
