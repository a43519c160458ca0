#pragma once
// Small files for the toolbox tests, made where a test needs them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// Creates the file and its folders; `append` adds to what is there.
inline void writeFile(const QString& path, const QByteArray& content = "x", bool append = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(append ? QIODevice::Append : QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
