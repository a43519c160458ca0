#pragma once
// Stand-ins for the desktop's helper programs, first on PATH: each writes its arguments, one a
// line, to <name>.args in the home folder, then runs the body given.

#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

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
        QFile script(home.filePath("bin/" + name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + home.filePath(name + ".args").toUtf8() + ".tmp\"\n" +
                     "mv \"" + home.filePath(name + ".args").toUtf8() + ".tmp\" \"" +
                     home.filePath(name + ".args").toUtf8() + "\"\n" + body);
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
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
