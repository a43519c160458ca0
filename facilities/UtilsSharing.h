#pragma once
// Mail and the other sharing services.

#include <QString>
#include <functional>

class QObject;

namespace Utils {

// The program that opens mailto: links; empty when there is none.
QString mailingAppName();
// A new message in that program with a copy of the file attached. The copy is kept in the mailed
// images folder until the next start, as the mail program may read it only when the message is
// sent, long after the editor closed or Tavrik quit. `done` gets, while `context` lives, an empty
// string once the message is open, else why not: no copy could be made (said at once), or
// xdg-email is missing, could not be started or found no mail program (said when it ends; the
// window is never blocked meanwhile).
void mailFile(const QString& path, QObject* context, std::function<void(const QString& failure)> done);
// <Application Support>/MailedImages: the copies handed to the mail program.
QString mailedImagesFolder();
// Empties that folder; at start, when no mail program of this run can still need its copies.
void removeMailedImages();
// Hands the file to the named sharing service; an unavailable service does nothing visible.
void postFile_via(const QString& path, const QString& serviceName);

} // namespace Utils
