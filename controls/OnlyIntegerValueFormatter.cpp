/*
 * Judges the field's text through QValidator::validate, which only ever answers Acceptable or
 * Invalid, so an edit is either taken whole or refused.
 */
#include "OnlyIntegerValueFormatter.h"

#include "Beep.h"
#include "TextScanner.h"

OnlyIntegerValueFormatter::OnlyIntegerValueFormatter(QObject* parent) : QValidator(parent) {}

bool OnlyIntegerValueFormatter::getObjectValue_forString_errorDescription(QVariant* value, const QString& string,
                                                                          QString*) const
{
    // Conversion always succeeds and passes the text through unchanged.
    if (value)
        *value = string;
    return true;
}

bool OnlyIntegerValueFormatter::isPartialStringValid(const QString& partialString) const
{
    if (partialString.isEmpty())
        return true;
    TextScanner scanner(partialString);
    // The whole text must scan as one integer, with nothing left after it; "12a" fails and beeps.
    if (!scanner.scanInt(nullptr) || !scanner.isAtEnd()) {
        beep();
        return false;
    }
    // Too long or a leading zero is refused quietly: the user typed a number, just not a size.
    return partialString.size() <= maxLength_ && !partialString.startsWith(u'0');
}

QValidator::State OnlyIntegerValueFormatter::validate(QString& input, int&) const
{
    return isPartialStringValid(input) ? Acceptable : Invalid;
}
