#pragma once
// A help bubble attached to a control and shown at the mouse pointer, for hints and for input
// that is missing or refused.

#include <QString>

class QWidget;

// Attaches the text to the control (its what's-this text) and shows it at the pointer.
void showContextHelp(QWidget* control, const QString& text);
