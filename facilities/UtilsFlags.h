#pragma once
// A few stored flags and dates, and the time-saved statistics. The boolean readers answer NO for
// a key never set and store nothing.

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace Utils {

bool exclAllButFinderValue();
bool checkIfMDHAactionHappened();
void someMDHAactionHappened();
// Stores now + 5 days.
void reWriteFutureDevHappyAlertDate();
// The stored date; when none, stores and returns now + 10 days.
QDateTime setFutureDevHappyAlertDate();
// Stores now + 5 days when no date is stored yet.
void savefutureDate();
bool LumbrastIsOFFSate();
void resetkLumbrastIsOffKeyToON();
bool checkIfStartEditingOnceCreated();

// "QZts.plist" in Application Support, made with zero counts and today's date when missing.
QString getTimeSavedPlistPath();
QVariantMap getTimeSavedDictionaryValues();

} // namespace Utils
