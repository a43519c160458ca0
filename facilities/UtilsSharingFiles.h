#pragma once
// Sharing several files at once, and the profile-picture services.

#include <QString>
#include <QStringList>

namespace Utils {

// A new message with all the files attached; without a mail program the user is told how to
// set one up, and nothing is sent.
void emailMultiFilesViaDefaultMailApp(const QStringList& paths);
void useAsFBPRofileImg(const QString& path);
void useAsTwitterProfileImg(const QString& path);
void useAsLinkedInProfileImg(const QString& path);
void sendMultipleFilesViaAirDrop(const QStringList& paths);

} // namespace Utils
