#pragma once
// Mail and the other sharing services.

#include <QString>

namespace Utils {

// The program that opens mailto: links; empty when there is none.
QString mailingAppName();
// A new message in that program with a copy of the file attached. The copy is kept in the mailed
// images folder until the next start, as the mail program may read it only when the message is
// sent, long after the editor closed or Tavrik quit. False, with the reason in `failure`, when
// no copy could be made or xdg-email is missing or could not be started.
bool mailFile(const QString& path, QString* failure = nullptr);
// <Application Support>/MailedImages: the copies handed to the mail program.
QString mailedImagesFolder();
// Empties that folder; at start, when no mail program of this run can still need its copies.
void removeMailedImages();
// Hands the file to the named sharing service; an unavailable service does nothing visible.
void postFile_via(const QString& path, const QString& serviceName);

} // namespace Utils
