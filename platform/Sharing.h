#pragma once
// Handing files to the desktop's sharing services. Mail goes through xdg-email with the files
// attached; services that have no counterpart on this desktop answer that they are not available.

#include "ChildProgram.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace Sharing {

// The one service name the desktop can perform.
inline const QString composeEmailService = QStringLiteral("compose-email");
// Services Tavrik offers that this desktop has no counterpart for.
inline const QString composeMessageService = QStringLiteral("compose-message");
inline const QString sendToNearbyDeviceService = QStringLiteral("send-to-nearby-device");
inline const QString postOnFacebookService = QStringLiteral("post-on-facebook");
inline const QString postOnTwitterService = QStringLiteral("post-on-twitter");
inline const QString postImageOnFlickrService = QStringLiteral("post-image-on-flickr");

bool isServiceAvailable(const QString& serviceName);
// The available services, in the order a picker lists them.
QStringList availableServices();
// What a picker shows for the service.
QString serviceTitle(const QString& serviceName);

// Hands the files to the service; false when it is not available or could not be started.
bool performService(const QString& serviceName, const QStringList& paths);

// The desktop entry that handles mailto: links ("thunderbird.desktop"); empty when there is none.
QString mailingAppName();

// Opens a new message in the user's mail program with the files attached.
bool mailFiles(const QStringList& paths);
// The same, telling `done` (on the main thread, while `context` lives) how xdg-email ended.
void mailFiles(const QStringList& paths, QObject* context, std::function<void(const ChildProgram::Outcome&)> done);

// Starts a helper program without waiting for it; false when it could not be started. An installed
// one stands in for every start, its answer taken as the program's exit.
using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
// Tests install a launcher that records; an empty one restores the real start.
void setLauncher(Launcher launcher);

} // namespace Sharing
