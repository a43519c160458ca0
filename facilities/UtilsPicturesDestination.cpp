/*
 * Acts on the Pictures destination: it stores the save-to-Pictures switch, opens that folder in
 * the file manager, and shows a modal alert when access to a destination was declined. Opening the
 * folder is asynchronous, and a failure comes back to the application object and is reported
 * through showNoFileManagerAlert.
 */
#include "UtilsPicturesDestination.h"

#include "Alert.h"
#include "Defaults.h"
#include "UtilsFolders.h"
#include "UtilsNames.h"
#include "UtilsReports.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QUrl>

namespace Utils {

void setSaveImgsToPics(bool on)
{
    // The folder step runs before the switch is written, whatever value `on` has.
    createTavrikFolderInsidePicturesIfNeeded();
    Defaults::standard().setBool(saveImgsToPicsKey, on);
    Defaults::standard().synchronize();
}

void openTavrikPicturesFolder()
{
    const QString folder = tavrikFolderInsidePictures();
    // The application hears the answer: the window that asked may be gone by then.
    Workspace::shared().openURLThen(QUrl::fromLocalFile(folder), qApp, [folder](const QString& failure) {
        // An empty failure string means the folder opened. Only a non-empty one brings the alert,
        // and the alert's title carries the path so the user can find the folder by hand.
        if (!failure.isEmpty())
            showNoFileManagerAlert(QStringLiteral("The Tavrik folder is %1").arg(folder), failure);
    });
}

void showAccessDeclinedByUserAlert()
{
    AlertSpec alert;
    alert.messageText = QStringLiteral("Access to folder denied by user");
    alert.informativeText =
        QStringLiteral("File operation cancelled. Tavrik needs to access destination folder in order to save changes");
    alert.buttons = {QStringLiteral("Ok")};
    // The alert has a single button, and its result is not read.
    AlertPresenter::shared().runModal(alert);
}

} // namespace Utils
