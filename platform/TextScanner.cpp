/*
 * Scans signed decimal integers from a fixed string. The cursor in location_ moves only after a
 * successful scan, and blanks are skipped before each number and for the end check.
 */
#include "TextScanner.h"

#include <algorithm>
#include <climits>

int TextScanner::skipBlanks(int from) const
{
    while (from < text_.size() && text_.at(from).isSpace())
        ++from;
    return from;
}

bool TextScanner::scanInt(int* value)
{
    int at = skipBlanks(location_);
    bool negative = false;
    if (at < text_.size() && (text_.at(at) == u'-' || text_.at(at) == u'+')) {
        negative = text_.at(at) == u'-';
        ++at;
    }
    const int digitsStart = at;
    long long magnitude = 0;
    for (; at < text_.size() && text_.at(at) >= u'0' && text_.at(at) <= u'9'; ++at) {
        // For example, "99999999999" stops at 9999999999 and clamps to INT_MAX. "-2147483648"
        // reaches 2147483648 and negates exactly to INT_MIN.
        if (magnitude <= INT_MAX)  // past the int range the digits are only consumed
            magnitude = magnitude * 10 + (text_.at(at).unicode() - u'0');
    }
    // A lone sign, or blanks with no digits, fails without moving the cursor.
    if (at == digitsStart)
        return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    if (value)
        *value = static_cast<int>(std::clamp<long long>(signedValue, INT_MIN, INT_MAX));
    location_ = at;
    return true;
}

bool TextScanner::isAtEnd() const
{
    return skipBlanks(location_) >= text_.size();
}
