#pragma once
// Folders: making them, testing what stands at a path, the user's standard folders and the
// "Tavrik" output folder inside Pictures.

#include <QString>
#include <QStringList>

namespace Utils {

// Anything at the path, file or folder (or a dangling link), counts as present.
bool itemExistsAtPath(const QString& path);

// The path when something stands there or the folder was made (without intermediate folders);
// empty, with a log line, when it could not be made.
QString createFolderAtPath(const QString& path);
// Makes the folder with its intermediate folders; a failure is shown to the user.
void createfolderAtPath(const QString& path);
// The path when a new folder was made there; empty when something stands there already.
QString createNewFolderAtPath(const QString& path);

bool isThisAFolderHere(const QString& path);
bool isFileOrFolderReadable(const QString& path);
bool isFileOrFolderWritable(const QString& path);
// Hidden from the file manager: a name that begins with a dot.
bool isFileOrFolderInVisible(const QString& path);
// Inside the Library folder of the home folder.
bool checkIfFileIsFromLibraryFolder(const QString& path);
bool isFolderFromLibraryFolder(const QString& path);

// The home folder from the user database; the argument changes nothing.
QString checkAndReturnHomeFolderPath(const QString& anyPath = {});
QString getApplicationsFolderPath();
QString getPicturesFolderPath();
QString getMusicFolderPath();
QString getMoviesFolderPath();
QString getDownloadsFolderPath();
QString getDesktopFolderPath();
QString getDocumentsFodlerPath();
// The only path of a one-path list; "n/a" otherwise.
QString getFilePathOfCurFile(const QStringList& paths);

// <Pictures>/Tavrik; creates nothing.
QString tavrikFolderInsidePictures();
// Makes the output folder, and Pictures itself when the account has none yet.
void createTavrikFolderInsidePicturesIfNeeded();

} // namespace Utils
