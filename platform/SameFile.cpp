/*
 * Compares stat's device and inode for both names; when either name cannot be stat'ed the answer
 * is false.
 */
#include "SameFile.h"

#include <QFile>
#include <sys/stat.h>

bool isSameFile(const QString& a, const QString& b)
{
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
