/*
 * Moves an unreadable file to the first unused ".damaged" name and logs the result; e.g. with
 * name.damaged and name.damaged-2 present it picks name.damaged-3.
 */
#include "DamagedFile.h"

#include "Log.h"

#include <QFile>

void moveDamagedFileAside(const QString& path, const char* what)
{
    QString aside = path + QStringLiteral(".damaged");
    for (int n = 2; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-%1").arg(n);
    if (QFile::rename(path, aside))
        logLine("Damaged %s kept as %s", what, qPrintable(aside));
    else
        logLine("Error: damaged %s at %s could not be moved aside", what, qPrintable(path));
}
