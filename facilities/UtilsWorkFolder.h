#pragma once
// What the program needs before any window exists: its Application Support folder with the work
// folder, the one-button alert, the launch-at-login question and login item, and revealing files.

#include <QString>
#include <QStringList>

namespace Utils {

// <Application Support>/<bundle identifier>.
QString applicationSupportFolder();

QString createTempFileOperationsFolderIfneeded();
void cleanUPTepmFileOperationsFolder();
// The same, but files a running operation holds stay (the clean-up after a wake).
void cleanUPTepmFileOperationsFolderKeepingHeldFiles();

// Files a running operation still needs, such as staged outputs not yet in their folder: the
// clean-up after a wake and the removal of stale staging files leave them alone.
void holdWorkFile(const QString& path);
void releaseWorkFile(const QString& path);
bool isWorkFileHeld(const QString& path);

void showBasicAlertwithTitle_andInformText(const QString& title, const QString& informText);
// The same for a failure of Tavrik's own, with the warning icon: something the user asked for
// did not happen.
void showFailureAlertwithTitle_andInformText(const QString& title, const QString& informText);

void showLoginAtLaunchSetUserDefVal(bool value);
bool showLoginAtLaunchUserDefaultsValue();

void setLogInAtLaunch(bool enabled);
void addLoginItem();
void removeLoginItem();
bool isLogInAtLaunch();

// Where no file manager can be opened, an alert says why and, in its title, where the files are.
void revealMultiFilesInFinder(const QStringList& paths);

} // namespace Utils
