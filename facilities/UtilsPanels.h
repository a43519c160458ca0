#pragma once
// The folders the save and open panels remember, and the save panel that moves a finished file
// to a place the user picks.

#include <QString>
#include <QUrl>

namespace Utils {

// The remembered folder; the Desktop when none is remembered, or when the remembered one is gone;
// the home folder when there is no Desktop folder either.
QUrl getSavePanelURL();
void overWriteSavePanelLastSaveURL(const QString& folderPath);
QUrl getOpenPanelURL();
void overWriteOpenPanelLastSaveURL(const QString& folderPath);

// Asks where the finished file goes and moves it there. `kind` is "zip", "txt" or "img" (the
// file's own extension). Main thread only.
void openSavePanelWithCurrentFilePath_allowedFileType_defFileName(const QString& path, const QString& kind,
                                                                 const QString& defFileName);

} // namespace Utils
