#pragma once
// Reads numbers out of text the way the desktop's text fields always have: blanks (white space
// and line breaks) before a number are skipped, a sign is taken, and blanks left over at the end
// count as the end of the text.

#include <QString>

class TextScanner {
public:
    explicit TextScanner(QString text) : text_(std::move(text)) {}

    // Scans a decimal integer at the current place; on success moves past it. A number too large
    // for an int still scans, as the nearest int.
    bool scanInt(int* value);
    // True when nothing but blanks is left.
    bool isAtEnd() const;

private:
    int skipBlanks(int from) const;

    QString text_;
    int location_ = 0;
};
