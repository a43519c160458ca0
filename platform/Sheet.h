#pragma once
// Sheets: a window that is window-modal on its parent window. Ending a sheet hides it and hands
// its return code to the completion handler on the event loop's next turn, with the parent as
// context, so the handler may release the sheet's controller and dies with the parent window.

#include <QWidget>
#include <functional>

// Hangs `sheet` from the top of `parentWindow`, centred on it, and on the screen even when wider.
void placeSheet(QWidget* sheet, const QWidget* parentWindow);

// Shows `sheet` window-modal on `parentWindow` (which becomes its parent), at the size the caller
// gave it; one never sized takes its layout's.
void beginSheet(QWidget* sheet, QWidget* parentWindow, std::function<void(int returnCode)> completionHandler);

// The window a sheet was begun on; null for a window that is not a sheet.
QWidget* sheetParent(const QWidget* sheet);

// Ends a sheet once: a sheet that has ended, or was never begun, is left alone (false).
bool endSheet(QWidget* sheet, int returnCode);
