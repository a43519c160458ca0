#pragma once
// Application-modal sessions for any widget, a window or a panel drawn inside one: while a
// session runs, a nested event loop turns and user input reaches only that widget, what it
// opened (pop-ups, menus) and modal dialogs opened on top of it. Sessions nest; the newest wins.
// The user can still close the window the widget lies in; its owner ends the session then.

#include <QWidget>

namespace ModalSession {

// Returns when stopModal() ends the session or the widget is destroyed.
void runModalForWindow(QWidget* window);
// Ends the newest session; nothing happens when none runs.
void stopModal();
// The widget of the newest session, nullptr when none runs.
QWidget* modalWindow();

} // namespace ModalSession
