/*
 * Reads and writes a few flags and dates in the standard defaults store, and keeps the time-saved
 * statistics file in Application Support. The three date functions store under different
 * conditions. reWriteFutureDevHappyAlertDate overwrites on every call. setFutureDevHappyAlertDate
 * stores only when no date-typed value is there. savefutureDate stores only when the key is
 * absent.
 */
#include "UtilsFlags.h"

#include "Defaults.h"
#include "PropertyList.h"
#include "UtilsFolders.h"
#include "UtilsNames.h"
#include "UtilsWorkFolder.h"

#include <QDir>

namespace Utils {

namespace {

// Seconds in five days: 5 × 86400.
constexpr qint64 fiveDays = 432000;
// Seconds in ten days: 10 × 86400.
constexpr qint64 tenDays = 864000;

} // namespace

bool exclAllButFinderValue()
{
    return Defaults::standard().boolForKey(exclAllButFinderKey);
}

bool checkIfMDHAactionHappened()
{
    return Defaults::standard().boolForKey(someMDHAactionHappenedKey);
}

void someMDHAactionHappened()
{
    Defaults::standard().setBool(someMDHAactionHappenedKey, true);
}

void reWriteFutureDevHappyAlertDate()
{
    Defaults::standard().setValue(futureDevHappyAlertDateKey, QDateTime::currentDateTime().addSecs(fiveDays));
}

QDateTime setFutureDevHappyAlertDate()
{
    const QVariant stored = Defaults::standard().value(futureDevHappyAlertDateKey);
    // A value of any other type, such as a string, counts as missing and is replaced with now + 10
    // days.
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime();
    const QDateTime date = QDateTime::currentDateTime().addSecs(tenDays);
    Defaults::standard().setValue(futureDevHappyAlertDateKey, date);
    return date;
}

void savefutureDate()
{
    // The test is on presence alone, so a stored value of any type is kept as it is.
    if (!Defaults::standard().contains(savefutureDateKey))
        Defaults::standard().setValue(savefutureDateKey, QDateTime::currentDateTime().addSecs(fiveDays));
}

bool LumbrastIsOFFSate()
{
    return Defaults::standard().boolForKey(lumbrastIsOffKey);
}

void resetkLumbrastIsOffKeyToON()
{
    Defaults::standard().setBool(lumbrastIsOffKey, false);
    // Unlike the other setters here, this one writes the store out at once.
    Defaults::standard().synchronize();
}

bool checkIfStartEditingOnceCreated()
{
    return Defaults::standard().boolForKey(startEditingOnceCreatedKey);
}

QString getTimeSavedPlistPath()
{
    QDir().mkpath(applicationSupportFolder());
    const QString path = applicationSupportFolder() + "/QZts.plist";
    // An existing file is returned as it stands, whatever it holds.
    if (!itemExistsAtPath(path))
        writePropertyList(path, QVariantMap{{totalSecSavedKey, qint64(0)},
                                            {weeklySecSavedKey, qint64(0)},
                                            {weeklyLastSaveDateKey, QDateTime::currentDateTime()}});
    return path;
}

QVariantMap getTimeSavedDictionaryValues()
{
    return readPropertyList(getTimeSavedPlistPath()).value_or(QVariant()).toMap();
}

} // namespace Utils
