#pragma once
// Sheets: a dialog that is window-modal on its parent window. Ending a sheet hides it and hands
// its return code to the completion handler on the event loop's next turn, with the parent as
// context, so the handler may release the sheet's controller and dies with the parent window.

#include <QDialog>
#include <functional>

// Hangs `sheet` from the top of `parentWindow`, centred on it, and on the screen even when wider.
void placeSheet(QWidget* sheet, const QWidget* parentWindow);

// Shows `sheet` window-modal on `parentWindow` (which becomes its parent).
void beginSheet(QDialog* sheet, QWidget* parentWindow, std::function<void(int returnCode)> completionHandler);

// The window a sheet was begun on; null for a dialog that is not a sheet.
QWidget* sheetParent(const QDialog* sheet);

// Ends a sheet once: a sheet that has ended, or was never begun, is left alone (false).
bool endSheet(QDialog* sheet, int returnCode);
