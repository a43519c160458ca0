#pragma once
// Whether two names lead to one file on disk: the same device and inode, links followed. Two
// paths that differ may name one file (a hard link, a symbolic link to it).

#include <QString>

bool isSameFile(const QString& a, const QString& b);
