// A quit that comes while a batch run is under way (a logout's SIGTERM, Ctrl-C, a hang-up) lets
// the images in flight finish, or meet their deadline, and starts no other: those are named in the
// log as not written, so a long list never keeps the quit waiting. What is written is whole, and
// the program ends without a crash.

#include "BatchWorkerProcesses.h"
#include "TestHome.h"
#include "Utils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <algorithm>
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

// "Not written: <path>: <reason>" lines of the program's log: the reason of each source named.
QHash<QString, QString> notWrittenReasons(const QString& log)
{
    QHash<QString, QString> reasons;
    for (const QString& line : log.split('\n')) {
        const qsizetype start = line.indexOf("Not written: ");
        const qsizetype split = line.lastIndexOf(": ");
        if (start >= 0 && split > start + 13)
            reasons.insert(line.mid(start + 13, split - start - 13), line.mid(split + 2));
    }
    return reasons;
}

const QString kQuitBeforeRead = "Tavrik quit before it was read";

// Seconds of processor time the busiest batch worker of the program has used so far.
double busiestWorkerSeconds(qint64 program)
{
    double busiest = 0;
    for (const pid_t worker : batchWorkersOf(program))
        busiest = std::max(busiest, processorSeconds(worker));
    return busiest;
}

// Runs the quitting program on the sources, sends it the signal once its run is under way, and
// returns what it logged, once it has ended cleanly.
QString quitDuringRun(const QStringList& arguments, int signal, const QProcessEnvironment& environment)
{
    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(TAVRIK_QUITTING_APP, arguments);
    EXPECT_TRUE(app.waitForStarted());
    EXPECT_TRUE(app.waitForReadyRead(30000));
    EXPECT_TRUE(app.readLine().startsWith("ready"));
    // Under way: a worker is deep in the slow image (the photos take each a fraction of this),
    // however busy the machine is.
    QElapsedTimer waited;
    waited.start();
    while (busiestWorkerSeconds(app.processId()) < 0.5 && !waited.hasExpired(60000))
        QThread::msleep(20);
    ::kill(pid_t(app.processId()), signal);
    // Far longer than the images in flight take, far shorter than the whole list.
    if (!app.waitForFinished(120000)) {
        app.kill();
        app.waitForFinished();
        ADD_FAILURE() << "the program did not end";
        return {};
    }
    const QString errors = QString::fromLocal8Bit(app.readAllStandardError());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(app.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("QMutex") || errors.contains("corrupted") || errors.contains("Sanitizer"))
        << errors.toStdString();
    return errors;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class QuittingTest : public FreshHomeTest {};

TEST_F(QuittingTest, ASignalDuringARunWritesTheImagesInFlightWholeAndNamesTheRest)
{
    // The first image is large and slow to decode, so every signal lands while the run is under
    // way; more images follow than a run starts at once.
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
        const QString errors =
            quitDuringRun(QStringList{"800"} + sources, signal, QProcessEnvironment::systemEnvironment());
        const QHash<QString, QString> reasons = notWrittenReasons(errors);
        int written = 0;
        for (const QString& source : sources) {
            const QString output = pictures + "/" + QFileInfo(source).fileName();
            if (QFileInfo::exists(output)) {
                ++written;
                EXPECT_LT(differenceFromScaledSource(output, source), 3.0) << output.toStdString();
            } else {
                EXPECT_EQ(reasons.value(source), kQuitBeforeRead) << source.toStdString() << "\n" << errors.toStdString();
            }
        }
        EXPECT_TRUE(QFileInfo::exists(pictures + "/slow.png")) << "the image in flight is written";
        EXPECT_EQ(entriesOf(pictures).size(), written) << "nothing half-written is left";
    }
}

// Drawings of a few hundred bytes that take many minutes each to render at full size, converted
// with photos: the quit waits for the drawings in flight until their deadline, names them as ones
// that took too long, and starts none of the others, which are named as not read; every photo
// written is whole.
TEST_F(QuittingTest, AQuitDuringAConvertWaitsOnlyForTheSlowImagesInFlight)
{
    QFile drawing(home.filePath("drawing.svg"));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="6000" height="6000">)svg"
                  R"svg(<filter id="t"><feTurbulence baseFrequency="0.01" numOctaves="8"/></filter>)svg"
                  R"svg(<rect width="100%" height="100%" filter="url(#t)"/></svg>)svg");
    drawing.close();
    const vips::VImage photo = photoPixels(1000, 750);
    // More drawings than workers, so that some are in flight when the signal comes and some not.
    const int workers = QThread::idealThreadCount();
    QStringList drawings, photos, sources;
    for (int i = 1; i <= workers + 4; ++i) {
        drawings << home.filePath(QString("drawing%1.svg").arg(i));
        ASSERT_TRUE(QFile::copy(drawing.fileName(), drawings.last()));
        photos << home.filePath(QString("photo%1.jpg").arg(i));
        photo.write_to_file(photos.last().toUtf8().constData());
        sources << drawings.last() << photos.last();
    }
    const QString pictures = Utils::tavrikFolderInsidePictures();
    QDir(pictures).removeRecursively();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUITTING_APP_PATIENCE_MS", "3000");
    const QString errors = quitDuringRun(QStringList{"png"} + sources, SIGTERM, environment);
    const QHash<QString, QString> reasons = notWrittenReasons(errors);
    int tooLong = 0, notBegun = 0;
    for (const QString& source : drawings) {
        const QString reason = reasons.value(source);
        EXPECT_TRUE(reason == "it took too long to read" || reason == kQuitBeforeRead)
            << source.toStdString() << ": " << reason.toStdString();
        tooLong += reason == "it took too long to read";
        notBegun += reason == kQuitBeforeRead;
    }
    EXPECT_GE(tooLong, 1) << errors.toStdString();
    EXPECT_LE(tooLong, workers) << "only the drawings in flight were waited for\n" << errors.toStdString();
    int written = 0;
    for (const QString& source : photos) {
        const QString output = pictures + "/" + QFileInfo(source).completeBaseName() + ".png";
        if (!QFileInfo::exists(output)) {
            EXPECT_EQ(reasons.value(source), kQuitBeforeRead) << source.toStdString();
            ++notBegun;
            continue;
        }
        ++written;
        const vips::VImage out = vips::VImage::new_from_file(output.toUtf8().constData());
        const vips::VImage in = vips::VImage::new_from_file(source.toUtf8().constData());
        EXPECT_EQ((out.cast(VIPS_FORMAT_INT) - in.cast(VIPS_FORMAT_INT)).abs().max(), 0) << output.toStdString();
    }
    EXPECT_GE(notBegun, 1) << errors.toStdString();
    EXPECT_EQ(entriesOf(pictures).size(), written) << entriesOf(pictures).join(", ").toStdString();
}
