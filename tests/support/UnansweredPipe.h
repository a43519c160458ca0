#pragma once
// A named pipe nobody writes into: a program that opens it for reading waits for good. The pipe
// is answered when the test releases it or ends, so a reader stuck on it cannot hang the test
// whatever the test found.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

class UnansweredPipe {
public:
    explicit UnansweredPipe(const QString& path) : path_(path)
    {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        EXPECT_EQ(::mkfifo(QFile::encodeName(path_).constData(), 0600), 0) << path_.toStdString();
    }
    ~UnansweredPipe() { release(); }
    UnansweredPipe(const UnansweredPipe&) = delete;
    UnansweredPipe& operator=(const UnansweredPipe&) = delete;

    const QString& path() const { return path_; }
    // A reader waiting to open the pipe gets it and reads its end at once; from then on the name
    // holds an empty file, so no later read waits either.
    void release() const
    {
        const QByteArray name = QFile::encodeName(path_);
        const int descriptor = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        const QByteArray empty = name + ".answered";
        const int file = ::open(empty.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file >= 0) {
            ::close(file);
            ::rename(empty.constData(), name.constData());
        }
        if (descriptor >= 0)
            ::close(descriptor);
    }

private:
    QString path_;
};
