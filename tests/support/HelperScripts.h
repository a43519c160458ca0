#pragma once
// Stand-ins for the desktop's helper programs, first on PATH: each writes its arguments, one a
// line, to <name>.args in the home folder, then runs the body given.

#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Writes an executable shell script at the path (its folder made first); false when it cannot.
inline bool writeScript(const QString& path, const QByteArray& body)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\n" + body) < 0)
        return false;
    script.close();
    return script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

class HelperScriptsTest : public FreshHomeTest {
protected:
    void SetUp() override
    {
        oldPath_ = qgetenv("PATH");
        QDir().mkpath(home.filePath("bin"));
        qputenv("PATH", home.filePath("bin").toUtf8() + ":" + oldPath_);
    }
    void TearDown() override { qputenv("PATH", oldPath_); }

    void installHelper(const QString& name, const QByteArray& body)
    {
        const QByteArray args = home.filePath(name + ".args").toUtf8();
        ASSERT_TRUE(writeScript(home.filePath("bin/" + name), "printf '%s\\n' \"$@\" > \"" + args + ".tmp\"\n" + "mv \"" +
                                                                  args + ".tmp\" \"" + args + "\"\n" + body));
    }
    // The arguments of the helper's last run, waited for a while; empty when it did not run.
    QStringList argumentsOf(const QString& name)
    {
        const QString path = home.filePath(name + ".args");
        if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 5000))
            return {};
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QByteArray oldPath_;
};
