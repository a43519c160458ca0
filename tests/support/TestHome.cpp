/*
 * Points HOME and the XDG config, data, cache and state folders at a new temporary folder, then
 * resets the program's standard paths and defaults to it.
 */
#include "TestHome.h"

#include "Defaults.h"
#include "StandardPaths.h"

#include <QDir>
#include <cstdlib>

TestHome::TestHome()
{
    const QByteArray root = dir_.path().toUtf8();
    // The last argument 1 replaces any value the real account already set.
    setenv("HOME", root.constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/.cache").constData(), 1);
    setenv("XDG_STATE_HOME", (root + "/.local/state").constData(), 1);
    StandardPaths::setHomeForTesting(dir_.path());
    Defaults::resetStandard();
}
