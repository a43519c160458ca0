#pragma once
// Handing files to the desktop's sharing services. Mail goes through xdg-email with the files
// attached; services that have no counterpart on this desktop answer that they are not available.

#include <QString>
#include <QStringList>

namespace Sharing {

// The one service name the desktop can perform.
inline const QString composeEmailService = QStringLiteral("compose-email");

bool isServiceAvailable(const QString& serviceName);

// Hands the files to the service; false when it is not available or could not be started.
bool performService(const QString& serviceName, const QStringList& paths);

// The desktop entry that handles mailto: links ("thunderbird.desktop"); empty when there is none.
QString mailingAppName();

// Opens a new message in the user's mail program with the files attached.
bool mailFiles(const QStringList& paths);

} // namespace Sharing
