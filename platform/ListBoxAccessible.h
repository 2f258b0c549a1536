#pragma once

// What assistive technology (a screen reader) sees of a TListBox: a table whose rows are the
// list's rows and whose columns are a row's fields under the header's captions. The list draws
// its rows itself, so Qt knows nothing of them; this view answers from the row store. Cells are
// made only when asked for and dropped when the list loads another table, so a list of a million
// rows costs nothing until a screen reader looks at a few of them.

#include <functional>

class QAccessibleEvent;
class QAccessibleInterface;
class TListBox;

// Makes Qt ask this view for every TListBox; safe to call again.
void InstallListBoxAccessibility();

// The cell at row and column, or nullptr when there is none.
QAccessibleInterface* ListBoxCell(TListBox* list, int row, int column);

// Whether the list tells of its changes: while assistive technology listens, or a test does.
bool ListBoxEventsWanted();
// Hands one of the list's events on: to Qt, which passes it to assistive technology.
void SendListBoxEvent(QAccessibleEvent& event);
// Qt drops every event while its accessibility is not active, as on the offscreen platform
// the tests run on: they take the list's events here instead. An empty function restores Qt.
using ListBoxEventSink = std::function<void(QAccessibleEvent&)>;
void SetListBoxEventSink(ListBoxEventSink sink);
