#pragma once
// Numbers typed into text fields, read the way the desktop's fields always read them: leading
// blanks skipped, the longest numeric prefix taken, 0 when there is none.

#include <QString>

double textFieldDoubleValue(const QString& text);
inline float textFieldFloatValue(const QString& text) { return float(textFieldDoubleValue(text)); }
// The value's integer part.
long textFieldIntegerValue(const QString& text);
// A side typed past `limit`: the character just typed made it too large, so it is dropped, or
// the text falls back to the whole limit. Text within the limit comes back unchanged.
QString sideTextWithin(const QString& text, double limit);
