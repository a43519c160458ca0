// A picture of the batch window as a run that could not write every image ends: the alert that
// names them over the window. The grab is saved for a person to look at; the test checks that the
// alert reached the screen with its text.

#include "BatchFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace batchtest;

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
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        QTest::qWait(300);
        alertText = box->text() + "\n" + box->informativeText();
        shot = QDir::temp().filePath("tavrik_batch_failures.png");
        QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
        box->accept();
    });
    poll.start(50);
    QTest::mouseClick(window->resizeDoneBtn(), Qt::LeftButton);
    finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shot.isEmpty(); }, 20000));
    std::fprintf(stderr, "batch failures screenshot: %s\n", qPrintable(shot));
    EXPECT_EQ(alertText, "3 of 6 images were not written\nThey could not be read as images:\nnotes.png\ncut.jpg\n\n"
                         "The file is missing:\nmoved away.jpg");
    EXPECT_EQ(window->revealInFinderPaths().size(), 3);
}
