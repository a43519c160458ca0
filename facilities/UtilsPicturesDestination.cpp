#include "UtilsPicturesDestination.h"

#include "Alert.h"
#include "Defaults.h"
#include "UtilsFolders.h"
#include "UtilsNames.h"
#include "Workspace.h"

#include <QUrl>

namespace Utils {

void setSaveImgsToPics(bool on)
{
    createTavrikFolderInsidePicturesIfNeeded();
    Defaults::standard().setBool(saveImgsToPicsKey, on);
    Defaults::standard().synchronize();
}

void openTavrikPicturesFolder()
{
    Workspace::shared().openURL(QUrl::fromLocalFile(tavrikFolderInsidePictures()));
}

void showAccessDeclinedByUserAlert()
{
    AlertSpec alert;
    alert.messageText = QStringLiteral("Access to folder denied by user");
    alert.informativeText =
        QStringLiteral("File operation cancelled. Tavrik needs to access destination folder in order to save changes");
    alert.buttons = {QStringLiteral("Ok")};
    AlertPresenter::shared().runModal(alert);
}

} // namespace Utils
