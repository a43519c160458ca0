/*
 * Builds and delivers user notifications after a save and reveals files in the file manager. It
 * also turns a file-manager failure into an alert. The milestone check reads the saved-images
 * counter from the preferences and posts only at four exact values, putting the count and a
 * tell-a-friend marker in the notification's user info.
 */
#include "UtilsReports.h"

#include "UserNotifications.h"
#include "UtilsNames.h"
#include "UtilsPreferences.h"
#include "UtilsWorkFolder.h"

namespace Utils {

void postSimpleNotificationWithTitle_body_actionTitle_userInfo(const QString& title, const QString& body,
                                                              const QString& actionTitle,
                                                              const QVariantMap& userInfo)
{
    UserNotification notification;
    notification.title = title;
    notification.informativeText = body;
    // Every notification sent from here carries an action button titled with the caller's text.
    notification.hasActionButton = true;
    notification.actionButtonTitle = actionTitle;
    notification.soundName = QStringLiteral("default");
    notification.userInfo = userInfo;
    UserNotificationCenter::defaultCenter().deliverNotification(notification);
}

void revealInFinder(const QString& path)
{
    // A single path goes through the multi-file reveal as a one-item list.
    revealMultiFilesInFinder({path});
}

void showNoFileManagerAlert(const QString& whereTitle, const QString& failure)
{
    showBasicAlertwithTitle_andInformText(whereTitle, QStringLiteral("No file manager could be opened: %1.").arg(failure));
}

void triggerTotalImgsEditedNotificationIfNeeded()
{
    const qint64 count = totalImgsSaved();
    // The test is exact equality, so a count that jumps past a milestone in one save, for example
    // from 49 to 52, posts nothing for 50.
    if (count != 50 && count != 100 && count != 150 && count != 200)
        return;
    postSimpleNotificationWithTitle_body_actionTitle_userInfo(
        QStringLiteral("You've edited over %1 images with Tavrik!").arg(count), QStringLiteral("Well done!"),
        QStringLiteral("Tell a friend"),
        {{totalImgsSavedKey, count}, {tellFriendInfoKey, tellFriendInfoKey}});
}

} // namespace Utils
