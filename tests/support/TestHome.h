#pragma once
// Every test runs in a temporary home: HOME and the XDG folders point into it, so nothing a
// test does reaches the real account.

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TestHome {
public:
    // Creates a new empty home and points the environment, the standard folders and the
    // shared settings at it.
    TestHome();
    QString path() const { return dir_.path(); }
    QString filePath(const QString& relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
};

// A test fixture whose every test starts in a fresh, empty home.
class FreshHomeTest : public ::testing::Test {
protected:
    TestHome home;
};
