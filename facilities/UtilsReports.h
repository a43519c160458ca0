#pragma once
// Completion reports after a save: a user notification whose action button brings the written
// files back, a reveal in the file manager, and the milestone notification of saved images.

#include <QString>
#include <QVariantMap>

namespace Utils {

// Delivered at once with the default sound; callable from any thread.
void postSimpleNotificationWithTitle_body_actionTitle_userInfo(const QString& title, const QString& body,
                                                              const QString& actionTitle,
                                                              const QVariantMap& userInfo);
// Where no file manager can be opened, an alert says why and, in its title, where the file is.
void revealInFinder(const QString& path);
// "No file manager could be opened: <failure>." under a title that tells where what the user
// wanted to see is, since nothing shows it to them.
void showNoFileManagerAlert(const QString& whereTitle, const QString& failure);
// Posts "Tell a friend" when the saved-images count is exactly 50, 100, 150 or 200.
void triggerTotalImgsEditedNotificationIfNeeded();

} // namespace Utils
