/*
 * Reads the user's switches and the saved-images counter from the shared defaults. Each read goes
 * through one helper that writes the default value back the first time a key is missing. Every
 * switch defaults to false, and the counter defaults to 0 and grows by a read, an add and a write.
 */
#include "UtilsPreferences.h"

#include "Defaults.h"
#include "UtilsNames.h"

#include <QString>

namespace Utils {

namespace {

// The stored value, or `initial` written and synchronised when the key is absent.
QVariant valueStoringInitial(const QString& key, const QVariant& initial)
{
    Defaults& defaults = Defaults::standard();
    const QVariant value = defaults.value(key);
    // Validity is the test for absence, so a stored false or 0 is still valid and is returned as
    // it is.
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
    return switchValue(enableUserNotifWhenDoneSwitchKey);
}

bool revealImgsInFinderSwitchValue()
{
    return switchValue(revealImgsInFinderSwitchKey);
}

bool saveImgsToPicsValue()
{
    return switchValue(saveImgsToPicsKey);
}

bool dontEnlargeImagesWhenResizeSwitchValue()
{
    return switchValue(dontEnlargeImagesWhenResizeSwitchKey);
}

bool closeShareSwitchValue()
{
    return switchValue(closeShareSwitchKey);
}

qint64 totalImgsSaved()
{
    return valueStoringInitial(totalImgsSavedKey, qint64(0)).toLongLong();
}

void totalImgsSavedPlus(qint64 count)
{
    Defaults& defaults = Defaults::standard();
    // The current total is read through totalImgsSaved, so a missing key counts as 0: with no key
    // and a count of 3, 3 is stored.
    defaults.setValue(totalImgsSavedKey, totalImgsSaved() + count);
    defaults.synchronize();
}

} // namespace Utils
