#pragma once
// Mail and the other sharing services.

#include <QString>

namespace Utils {

// The program that opens mailto: links; empty when there is none.
QString mailingAppName();
// A new message in that program with the file attached.
void mailFile(const QString& path);
// Hands the file to the named sharing service; an unavailable service does nothing visible.
void postFile_via(const QString& path, const QString& serviceName);

} // namespace Utils
