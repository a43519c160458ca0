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
void revealInFinder(const QString& path);
// Posts "Tell a friend" when the saved-images count is exactly 50, 100, 150 or 200.
void triggerTotalImgsEditedNotificationIfNeeded();

} // namespace Utils
