// A picture of the batch window as a run that could not write every image ends: the alert that
// names them over the window. The grab is saved for a person to look at; the test checks that the
// alert reached the screen with its text.

#include "BatchFixture.h"
#include "MountedFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace batchtest;

namespace {

// Saves a picture of the screen once the run's alert shows, and closes it; its text in `text`.
void grabTheAlert(QTimer& poll, QString& shot, QString& text, const QString& name)
{
    QObject::connect(&poll, &QTimer::timeout, [&poll, &shot, &text, name] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        QTest::qWait(300);
        text = box->text() + "\n" + box->informativeText();
        shot = QDir::temp().filePath(name);
        QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
        box->accept();
    });
    poll.start(50);
}

} // namespace

TEST_F(BatchWindowTest, TheClosingAlertOfARunWithFailures)
{
    AlertPresenter::setShared(nullptr);  // the real alert
    QStringList paths;
    for (const char* name : {"harbour.jpg", "market.jpg", "garden.png"})
        paths << writeImage(file(QString("photos/") + name), photoPixels(2000, 1500));
    paths << writeUnreadableFiles(file("photos")).mid(1, 2) << file("photos/moved away.jpg");
    window->setImgsToResConvrt(paths);
    window->resize(640, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    usePictures(true);
    window->widthTextField()->setText("1000");

    QString shot;
    QString alertText;
    QTimer poll;
    grabTheAlert(poll, shot, alertText, "tavrik_batch_failures.png");
    QTest::mouseClick(window->resizeDoneBtn(), Qt::LeftButton);
    finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shot.isEmpty(); }, 20000));
    std::fprintf(stderr, "batch failures screenshot: %s\n", qPrintable(shot));
    EXPECT_EQ(alertText, "3 of 6 images were not written\nThey could not be read as images:\nnotes.png\ncut.jpg\n\n"
                         "The file is missing:\nmoved away.jpg");
    EXPECT_EQ(window->revealInFinderPaths().size(), 3);
}

TEST_F(BatchWindowTest, TheAlertOfAMergeIntoAReadOnlyFolder)
{
    AlertPresenter::setShared(nullptr);  // the real alert
    const auto disk = MountedFolder::tmpfs(home.path(), 1024);
    SKIP_UNLESS_MOUNTED(disk);
    ASSERT_TRUE(disk->makeReadOnly());
    window->setImgsToResConvrt({writeImage(file("photos/harbour.jpg"), photoPixels(2000, 1500)),
                                writeImage(file("photos/garden.png"), photoPixels(1600, 1200))});
    window->resize(640, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->mergeIntoOnePDF()->setChecked(true);
    savePanel->answer = disk->filePath("album.pdf");

    QString shot;
    QString alertText;
    QTimer poll;
    grabTheAlert(poll, shot, alertText, "tavrik_merge_read_only.png");
    QTest::mouseClick(window->convertButton(5), Qt::LeftButton);
    finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shot.isEmpty(); }, 20000));
    std::fprintf(stderr, "merge failure screenshot: %s\n", qPrintable(shot));
    EXPECT_EQ(alertText, "The PDF was not written\nalbum.pdf could not be written: the destination is read-only.");
}
