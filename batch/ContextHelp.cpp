/*
 * Stores the text as the control's what's-this help, then shows it at the pointer.
 */
#include "ContextHelp.h"

#include <QCursor>
#include <QWhatsThis>
#include <QWidget>

void showContextHelp(QWidget* control, const QString& text)
{
    control->setWhatsThis(text);
    QWhatsThis::showText(QCursor::pos(), text, control);
}
