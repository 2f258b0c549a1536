#pragma once

#include <functional>
#include <string>
#include <utility>

// The default exception handler: an error ends the handler that raised it and its text is shown
// in a box captioned "ZIPLO" with an error icon and OK; the program goes on.

// Appends a full stop when the last character's code is greater than that of ".".
std::string WithFullStop(std::string text);

// Shows (or, with a reporter installed, records) an error text in cp1252.
void ReportError(const std::string& text);

// Tests install a recorder; an empty function restores the message box.
using ErrorReporter = std::function<void(const std::string& text)>;
void SetErrorReporter(ErrorReporter reporter);

// Runs an event handler; any exception it throws is reported and swallowed.
void RunGuarded(const std::function<void()>& handler);

// Wraps a handler for connect(): the wrapped call runs guarded.
template <class F> auto Guarded(F&& f) {
    return [fn = std::forward<F>(f)](auto&&...) { RunGuarded(fn); };
}
