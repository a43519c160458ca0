/*
 * Reads the app's on/off switches and a running count of saved images from the standard defaults
 * store. The first read of an absent key stores false or zero and synchronises, so every later
 * read finds a value.
 */
#include "UtilsPreferences.h"

#include "Defaults.h"

#include <QString>

namespace Utils {

namespace {

const QString totalImgsSavedKey = QStringLiteral("totalImgsSaved");

// The stored value, or `initial` written and synchronised when the key is absent.
QVariant valueStoringInitial(const QString& key, const QVariant& initial)
{
    Defaults& defaults = Defaults::standard();
    const QVariant value = defaults.value(key);
    // An absent key gives an invalid QVariant, while a stored false or zero is valid and is
    // returned as it is.
    if (value.isValid())
        return value;
    defaults.setValue(key, initial);
    defaults.synchronize();
    return initial;
}

bool switchValue(const QString& key)
{
    return valueStoringInitial(key, false).toBool();
}

} // namespace

bool enableUserNotifWhenDoneSwitchValue()
{
    return switchValue(QStringLiteral("enableUserNotifWhenDoneSwitch"));
}

bool revealImgsInFinderSwitchValue()
{
    return switchValue(QStringLiteral("revealImgsInFinderSwitch"));
}

bool saveImgsToPicsValue()
{
    return switchValue(QStringLiteral("saveImgsToPics"));
}

bool dontEnlargeImagesWhenResizeSwitchValue()
{
    return switchValue(QStringLiteral("dontEnlargeImagesWhenResizeSwitchValue"));
}

bool closeShareSwitchValue()
{
    return switchValue(QStringLiteral("closeWindafterSaveCheckbox"));
}

qint64 totalImgsSaved()
{
    return valueStoringInitial(totalImgsSavedKey, qint64(0)).toLongLong();
}

void totalImgsSavedPlus(qint64 count)
{
    Defaults& defaults = Defaults::standard();
    // On an empty store with a count of 3, totalImgsSaved first stores 0, then this stores 3, and
    // each step synchronises.
    defaults.setValue(totalImgsSavedKey, totalImgsSaved() + count);
    defaults.synchronize();
}

} // namespace Utils
