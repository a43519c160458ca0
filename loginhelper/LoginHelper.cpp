/*
 * Starts the main app from its login helper: it finds the main bundle by walking up from the
 * helper's path, then launches it unless it is already running.
 */
#include "LoginHelper.h"

#include "Log.h"
#include "Workspace.h"

#include <QDir>

QString mainBundlePathForHelper(const QString& helperBundlePath)
{
    // Plain path arithmetic: the folders need not exist for the answer.
    QString path = QDir::cleanPath(helperBundlePath);
    // Each pass drops the last path part, so
    // …/Tavrik.app/Contents/Library/LoginItems/TavrikLoginHelper.app ends at …/Tavrik.app.
    for (int i = 0; i < 4; ++i)
        path = path.section('/', 0, -2);
    return path;
}

int runLoginHelper(Workspace& workspace, const QString& helperBundlePath)
{
    const QString mainBundle = mainBundlePathForHelper(helperBundlePath);
    const QString mainExecutable = mainBundle + "/Contents/MacOS/Tavrik";

    if (workspace.isApplicationRunning(QStringLiteral(TAVRIK_APP_ID))) {
        logLine("Tavrik's already running");
        return 0;
    }
    // The executable inside the bundle is tried first, and the bundle itself only if that launch
    // fails.
    if (workspace.launchApplication(mainExecutable))
        logLine("Launched Tavrik executable succcessfully");
    else if (workspace.launchApplication(mainBundle))
        logLine("Launched Tavrik app succcessfully");
    else
        logLine("Failed to Tavrik launch");
    return 0;
}
