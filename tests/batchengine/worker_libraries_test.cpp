// The batch worker starts once per core for every resize: it loads the pixel library and Qt's core
// alone, never the interface libraries (widgets, painting, OpenGL, D-Bus) whose loading and
// start-up would be paid again by every worker.

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(WorkerLibraries, TheWorkerLoadsNoInterfaceLibrary)
{
    const QString worker = qEnvironmentVariable("TAVRIK_BATCH_WORKER");
    ASSERT_FALSE(worker.isEmpty()) << "the test run names the worker program";
    QProcess ldd;
    ldd.start("ldd", {worker});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString loaded = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(loaded.contains("libvips")) << loaded.toStdString();
    const QRegularExpression interfaceLibrary(R"(lib(Qt6(Widgets|Gui|OpenGL|DBus)|GLX|OpenGL|EGL|dbus-1)\.so)");
    EXPECT_FALSE(loaded.contains(interfaceLibrary)) << loaded.toStdString();
}
