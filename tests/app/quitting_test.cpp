// A quit that comes while a batch resize runs (a logout's SIGTERM, Ctrl-C, a hang-up) lets the run
// finish first: every image is written, and the program then ends without a crash. An image whose
// reading would not end keeps the quit waiting only until its deadline.

#include "TestHome.h"
#include "Utils.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

// A photograph-like image: a gradient with grain, which encoders and decoders work hard on.
vips::VImage photoPixels(int width, int height)
{
    const vips::VImage xy = vips::VImage::xyz(width, height);
    const vips::VImage noise =
        vips::VImage::gaussnoise(width, height, vips::VImage::option()->set("mean", 0.0)->set("sigma", 8.0));
    return (xy[0] * (200.0 / width) + noise).bandjoin(xy[1] * (200.0 / height) + noise).bandjoin(noise + 90.0).cast(VIPS_FORMAT_UCHAR);
}

// The mean difference, in levels, between the written image and the source scaled to its width.
double differenceFromScaledSource(const QString& written, const QString& source)
{
    const vips::VImage out = vips::VImage::new_from_file(written.toUtf8().constData());
    const vips::VImage in = vips::VImage::new_from_file(source.toUtf8().constData());
    const vips::VImage expected = in.resize(double(out.width()) / in.width(), vips::VImage::option()
                                                                              ->set("vscale", double(out.height()) / in.height())
                                                                              ->set("kernel", VIPS_KERNEL_LANCZOS3));
    return (out.cast(VIPS_FORMAT_FLOAT) - expected.cast(VIPS_FORMAT_FLOAT)).abs().avg();
}

} // namespace

class QuittingTest : public FreshHomeTest {};

TEST_F(QuittingTest, ASignalDuringARunWritesEveryImageAndEndsCleanly)
{
    // The first image is large and slow to decode, so every signal lands while the run is under
    // way; more images follow than a run starts at once, so some start only after the signal.
    QStringList sources = {home.filePath("slow.png")};
    photoPixels(7000, 5000).write_to_file(sources[0].toUtf8().constData());
    const vips::VImage photo = photoPixels(1000, 750);
    for (int i = 1; i <= 2 * QThread::idealThreadCount() + 8; ++i) {
        sources << home.filePath(QString("photo%1.jpg").arg(i));
        photo.write_to_file(sources.last().toUtf8().constData());
    }
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const QString pictures = Utils::tavrikFolderInsidePictures();
        QDir(pictures).removeRecursively();
        QProcess app;
        app.start(TAVRIK_QUITTING_APP, QStringList{"800"} + sources);
        ASSERT_TRUE(app.waitForStarted());
        ASSERT_TRUE(app.waitForReadyRead(30000));
        ASSERT_TRUE(app.readLine().startsWith("ready"));
        QThread::msleep(200);
        ::kill(pid_t(app.processId()), signal);
        if (!app.waitForFinished(180000)) {
            app.kill();
            app.waitForFinished();
            FAIL() << "the program did not end";
        }
        const QString errors = QString::fromLocal8Bit(app.readAllStandardError());
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(app.exitCode(), 0) << errors.toStdString();
        EXPECT_FALSE(errors.contains("QMutex") || errors.contains("corrupted") || errors.contains("Sanitizer"))
            << errors.toStdString();
        for (const QString& source : sources) {
            const QString written = pictures + "/" + QFileInfo(source).fileName();
            ASSERT_TRUE(QFileInfo::exists(written)) << written.toStdString() << " was not written\n" << errors.toStdString();
            EXPECT_LT(differenceFromScaledSource(written, source), 3.0) << written.toStdString();
        }
    }
}

// A drawing of a few hundred bytes that takes many minutes to render at full size, converted with
// photos: the quit ends once the drawing's deadline has passed, the drawing is named as one that
// took too long, and every photo is written whole.
TEST_F(QuittingTest, AQuitDuringAConvertWaitsForASlowImageOnlyUntilItsDeadline)
{
    QStringList sources = {home.filePath("drawing.svg")};
    QFile drawing(sources[0]);
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="6000" height="6000">)svg"
                  R"svg(<filter id="t"><feTurbulence baseFrequency="0.01" numOctaves="8"/></filter>)svg"
                  R"svg(<rect width="100%" height="100%" filter="url(#t)"/></svg>)svg");
    drawing.close();
    const vips::VImage photo = photoPixels(1000, 750);
    for (int i = 1; i <= 6; ++i) {
        sources << home.filePath(QString("photo%1.jpg").arg(i));
        photo.write_to_file(sources.last().toUtf8().constData());
    }
    const QString pictures = Utils::tavrikFolderInsidePictures();
    QDir(pictures).removeRecursively();
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUITTING_APP_PATIENCE_MS", "3000");
    app.setProcessEnvironment(environment);
    app.start(TAVRIK_QUITTING_APP, QStringList{"png"} + sources);
    ASSERT_TRUE(app.waitForStarted());
    ASSERT_TRUE(app.waitForReadyRead(30000));
    ASSERT_TRUE(app.readLine().startsWith("ready"));
    QThread::msleep(200);
    ::kill(pid_t(app.processId()), SIGTERM);
    // Far longer than the deadline, far shorter than the drawing takes.
    if (!app.waitForFinished(120000)) {
        app.kill();
        app.waitForFinished();
        FAIL() << "the program did not end";
    }
    const QString errors = QString::fromLocal8Bit(app.readAllStandardError());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(app.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains("Not written: " + sources[0] + ": it took too long to read")) << errors.toStdString();
    const QStringList left = QDir(pictures).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.size(), sources.size() - 1) << left.join(", ").toStdString();
    for (const QString& source : sources.mid(1)) {
        const QString written = pictures + "/" + QFileInfo(source).completeBaseName() + ".png";
        ASSERT_TRUE(QFileInfo::exists(written)) << written.toStdString() << " was not written\n" << errors.toStdString();
        const vips::VImage out = vips::VImage::new_from_file(written.toUtf8().constData());
        const vips::VImage in = vips::VImage::new_from_file(source.toUtf8().constData());
        EXPECT_EQ((out.cast(VIPS_FORMAT_INT) - in.cast(VIPS_FORMAT_INT)).abs().max(), 0) << written.toStdString();
    }
}
