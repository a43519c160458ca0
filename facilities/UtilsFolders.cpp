/*
 * Wraps file-system tests and standard-folder lookups. The three folder makers differ.
 * createFolderAtPath accepts any existing item and makes a single level. createfolderAtPath makes
 * intermediate folders and shows an alert on failure. createNewFolderAtPath fails when anything
 * already stands at the path. Most standard folders come from StandardPaths; Applications is a
 * fixed path, and Documents is the home folder plus "/Documents".
 */
#include "UtilsFolders.h"

#include "Alert.h"
#include "Dispatch.h"
#include "Log.h"
#include "StandardPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Utils {

bool itemExistsAtPath(const QString& path)
{
    const QFileInfo item(path);
    // exists() follows links, so a link whose target is gone reports false; isSymLink counts it
    // anyway.
    return item.exists() || item.isSymLink();
}

QString createFolderAtPath(const QString& path)
{
    // An existing plain file also returns the path, so a caller that needs a folder must check
    // isThisAFolderHere itself.
    if (itemExistsAtPath(path))
        return path;
    if (!QDir().mkdir(path)) {
        logLine("Error: Create folder failed %s", qPrintable(path));
        return {};
    }
    return path;
}

void createfolderAtPath(const QString& path)
{
    if (itemExistsAtPath(path) || QDir().mkpath(path))
        return;
    // The alert is posted through mainAsync, so this returns before the alert shows. The path is
    // captured by value so that it outlives the call.
    dispatch::mainAsync(QCoreApplication::instance(), [path] {
        AlertPresenter::shared().runModal({AlertSpec::Style::Warning,
                                           QStringLiteral("The folder “%1” couldn’t be created.").arg(QFileInfo(path).fileName()),
                                           path, {QStringLiteral("OK")}});
    });
}

QString createNewFolderAtPath(const QString& path)
{
    // mkdir makes no parents, so a missing parent also gives an empty result.
    if (itemExistsAtPath(path) || !QDir().mkdir(path))
        return {};
    return path;
}

bool isThisAFolderHere(const QString& path)
{
    return QFileInfo(path).isDir();
}

bool isFileOrFolderReadable(const QString& path)
{
    return QFileInfo(path).isReadable();
}

bool isFileOrFolderWritable(const QString& path)
{
    return QFileInfo(path).isWritable();
}

bool isFileOrFolderInVisible(const QString& path)
{
    return QFileInfo(path).fileName().startsWith('.');
}

bool checkIfFileIsFromLibraryFolder(const QString& path)
{
    // The path argument is ignored; the home folder is the same for every path.
    const QString home = checkAndReturnHomeFolderPath(path);
    if (home.isEmpty())
        return false;
    // A whole-component test: a sibling such as "LibraryOld" is not the Library folder.
    const QString library = QDir::cleanPath(home + "/Library");
    // cleanPath folds "." and "..". For a home of "/home/u", "/home/u/Library/../Documents"
    // becomes "/home/u/Documents" and is not inside Library. Links are not resolved.
    const QString candidate = QDir::cleanPath(path);
    return candidate == library || candidate.startsWith(library + "/");
}

bool isFolderFromLibraryFolder(const QString& path)
{
    return checkIfFileIsFromLibraryFolder(path) && isThisAFolderHere(path);
}

QString checkAndReturnHomeFolderPath(const QString&)
{
    return StandardPaths::home();
}

QString getApplicationsFolderPath()
{
    // Where installed programs announce themselves to the desktop.
    return QStringLiteral("/usr/share/applications");
}

QString getPicturesFolderPath()
{
    return StandardPaths::pictures();
}

QString getMusicFolderPath()
{
    return StandardPaths::music();
}

QString getMoviesFolderPath()
{
    return StandardPaths::movies();
}

QString getDownloadsFolderPath()
{
    return StandardPaths::downloads();
}

QString getDesktopFolderPath()
{
    return StandardPaths::desktop();
}

QString getDocumentsFodlerPath()
{
    return StandardPaths::home() + "/Documents";
}

QString getFilePathOfCurFile(const QStringList& paths)
{
    // Zero paths or several paths both give "n/a".
    return paths.size() == 1 ? paths.first() : QStringLiteral("n/a");
}

QString tavrikFolderInsidePictures()
{
    return getPicturesFolderPath() + "/Tavrik";
}

void createTavrikFolderInsidePicturesIfNeeded()
{
    // Pictures is made first because createFolderAtPath makes only one level; each failure only
    // writes a log line.
    createFolderAtPath(getPicturesFolderPath());
    createFolderAtPath(tavrikFolderInsidePictures());
}

} // namespace Utils
