// A copy whose source or destination stops answering ends after its patience; one that answers
// copies every byte, and a file that is not a regular one is never opened.

#include "BoundedCopy.h"
#include "TestHome.h"
#include "UtilsTestFiles.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using BoundedCopyTest = FreshHomeTest;
using Ending = BoundedCopy::Result::Ending;
constexpr std::chrono::milliseconds kShortPatience{200};

int openForWriting(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

} // namespace

TEST_F(BoundedCopyTest, EveryByteIsCopiedAndTheSourcesTimesAreTold)
{
    QByteArray bytes(3 * (1 << 20) + 17, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    const QString source = home.filePath("source.bin");
    writeFile(source, bytes);
    const int to = openForWriting(home.filePath("copy.bin"));
    const BoundedCopy::Result result = BoundedCopy::copyFile(QFile::encodeName(source), to, kShortPatience);
    ::close(to);
    EXPECT_EQ(result.ending, Ending::Copied);
    EXPECT_EQ(result.source.st_size, bytes.size());
    QFile copy(home.filePath("copy.bin"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
}

TEST_F(BoundedCopyTest, WhatCannotBeReadOrWrittenEndsTheCopyWithItsReason)
{
    const QString pipe = home.filePath("pipe.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    writeFile(home.filePath("photo.jpg"), QByteArray(1 << 16, 'p'));
    const int to = openForWriting(home.filePath("copy.bin"));
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    struct Case {
        const char* what;
        QString source;
        int to;
        Ending ending;
        int error;
    };
    const Case cases[] = {
        {"a named pipe is never opened", pipe, to, Ending::NotOpened, EINVAL},
        {"missing", home.filePath("missing.jpg"), to, Ending::NotOpened, ENOENT},
        {"a full disk", home.filePath("photo.jpg"), full, Ending::WriteFailed, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoundedCopy::Result result = BoundedCopy::copyFile(QFile::encodeName(c.source), c.to, kShortPatience);
        EXPECT_EQ(result.ending, c.ending);
        EXPECT_EQ(result.error, c.error);
    }
    ::close(full);
    ::close(to);
}

TEST_F(BoundedCopyTest, AWriteThatNeverReturnsEndsTheCopyAfterItsPatience)
{
    // A pipe no one reads takes its buffer's worth, then holds the next write for good.
    writeFile(home.filePath("photo.jpg"), QByteArray(4 << 20, 'p'));
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    const BoundedCopy::Result result =
        BoundedCopy::copyFile(QFile::encodeName(home.filePath("photo.jpg")), pipe[1], kShortPatience);
    EXPECT_EQ(result.ending, Ending::WriteStalled);
    // Drained, the pipe lets the copying thread finish and close its end; then it reads as ended.
    ::close(pipe[1]);
    char buffer[1 << 16];
    while (::read(pipe[0], buffer, sizeof buffer) > 0) {
    }
    ::close(pipe[0]);
}
