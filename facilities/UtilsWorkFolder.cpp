/*
 * Keeps the program's folders, work-file holds, alerts, login setting and file reveal together.
 * The work folder lives at <Application Support>/<bundle identifier>/QZTempOperations and is made
 * on demand, so emptying it on a first run just creates it. A mutex-guarded set of held paths lets
 * one thread mark files that the keep-held clean-up skips while another empties the folder. Login
 * state is kept in two places: the helper's enabled state with LoginItems and a boolean in
 * Defaults.
 */
#include "UtilsWorkFolder.h"

#include "Alert.h"
#include "Bundle.h"
#include "Defaults.h"
#include "DesktopWorkspace.h"
#include "LoginItems.h"
#include "Log.h"
#include "StandardPaths.h"
#include "UtilsFolders.h"
#include "UtilsNames.h"
#include "UtilsReports.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace Utils {

namespace {

const QString workFolderName = QStringLiteral("QZTempOperations");
const QString loginHelperIdentifier = QStringLiteral(TAVRIK_HELPER_ID);

struct HeldFiles {
    QMutex mutex;
    QSet<QString> paths;
};

HeldFiles& heldFiles()
{
    // Made on first use; a function-local static is initialised once even when threads race to the
    // first call.
    static HeldFiles held;
    return held;
}

} // namespace

QString applicationSupportFolder()
{
    return StandardPaths::applicationSupport() + "/" + Bundle::main().identifier();
}

QString createTempFileOperationsFolderIfneeded()
{
    const QString path = applicationSupportFolder() + "/" + workFolderName;
    // Anything standing at the path counts as present, a file too.
    if (itemExistsAtPath(path))
        return path;
    // mkpath also makes a missing Application Support folder; failure gives the empty string,
    // which callers treat as no work folder.
    if (!QDir().mkpath(path))
        return {};
    return path;
}

namespace {

void emptyWorkFolder(bool keepHeldFiles)
{
    const QString folder = createTempFileOperationsFolderIfneeded();
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Held paths match only as exact strings, so a hold must use the same <folder>/<name>
        // spelling that filePath() gives here.
        if (keepHeldFiles && isWorkFileHeld(entry.filePath()))
            continue;
        // A symbolic link to a folder is removed as a link; the folder it points to is left alone.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace

void cleanUPTepmFileOperationsFolder()
{
    emptyWorkFolder(false);
}

void cleanUPTepmFileOperationsFolderKeepingHeldFiles()
{
    emptyWorkFolder(true);
}

void holdWorkFile(const QString& path)
{
    // Each access takes the lock, so holds and releases from worker threads never race with a
    // clean-up's lookups.
    const QMutexLocker lock(&heldFiles().mutex);
    heldFiles().paths.insert(path);
}

void releaseWorkFile(const QString& path)
{
    const QMutexLocker lock(&heldFiles().mutex);
    heldFiles().paths.remove(path);
}

bool isWorkFileHeld(const QString& path)
{
    const QMutexLocker lock(&heldFiles().mutex);
    return heldFiles().paths.contains(path);
}

void showBasicAlertwithTitle_andInformText(const QString& title, const QString& informText)
{
    AlertPresenter::shared().runModal({AlertSpec::Style::Informational, title, informText, {"OK"}});
}

void showFailureAlertwithTitle_andInformText(const QString& title, const QString& informText)
{
    AlertPresenter::shared().runModal({AlertSpec::Style::Warning, title, informText, {"OK"}});
}

void showLoginAtLaunchSetUserDefVal(bool value)
{
    Defaults::standard().setBool(showLoginAtLaunchKey, value);
    Defaults::standard().synchronize();
}

bool showLoginAtLaunchUserDefaultsValue()
{
    if (Defaults::standard().boolForKey(showLoginAtLaunchKey))
        return true;
    // The first call on a fresh account finds no value, stores true and returns false; later calls
    // return true.
    showLoginAtLaunchSetUserDefVal(true);
    return false;
}

void setLogInAtLaunch(bool enabled)
{
    if (enabled)
        addLoginItem();
    else
        removeLoginItem();
}

void addLoginItem()
{
    // The setting is recorded in Defaults only when the helper was enabled.
    if (!LoginItems::setEnabled(loginHelperIdentifier, true)) {
        logLine("SMLoginItemSetEnabled(..., true) failed");
        return;
    }
    Defaults::standard().setBool(loginAtLaunchKey, true);
    Defaults::standard().synchronize();
}

void removeLoginItem()
{
    if (!LoginItems::setEnabled(loginHelperIdentifier, false))
        logLine("SMLoginItemSetEnabled(..., false) failed");
}

bool isLogInAtLaunch()
{
    // The first job with the helper's label decides, by its OnDemand value; with no such job the
    // answer is false.
    for (const QVariantMap& job : LoginItems::copyAllJobDictionaries())
        if (job.value("Label").toString() == loginHelperIdentifier)
            return job.value("OnDemand").toBool();
    return false;
}

void revealMultiFilesInFinder(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // The application hears the answer: the window that saved may be gone by then.
    Workspace::shared().activateFileViewerSelectingURLs(paths, qApp, [paths](const QString& failure) {
        // An empty failure text means the file viewer opened, so there is no alert.
        if (failure.isEmpty())
            return;
        // Example: the one path /a/b.png gives "b.png is in /a"; three paths give "The 3 files are
        // in" followed by their common parent folder.
        const QString where = paths.size() == 1 ? QStringLiteral("%1 is in %2").arg(QFileInfo(paths[0]).fileName(),
                                                                                   QFileInfo(paths[0]).absolutePath())
                                                : QStringLiteral("The %1 files are in %2")
                                                      .arg(paths.size())
                                                      .arg(DesktopWorkspace::commonParentFolder(paths));
        showNoFileManagerAlert(where, failure);
    });
}

} // namespace Utils
