// Pictures of the batch window as a user sees it, on a list of photographs: idle, then busy
// while a resize runs. The grabs are saved for a person to look at; the test checks that the
// busy state reached the screen.

#include "BatchFixture.h"

#include <QListWidget>
#include <cstdio>

using namespace batchtest;

TEST_F(BatchWindowTest, IdleThenBusyWithAListOfPhotos)
{
    QStringList paths;
    for (const char* name : {"harbour.jpg", "market.jpg", "bridge.jpg", "garden.png", "ridge.jpg", "tower.jpg"})
        paths << writeImage(file(QString("photos/") + name), photoPixels(4000, 3000));
    window->setImgsToResConvrt(paths);
    window->emptyContviewLbl()->setText(QString("%1 images to process").arg(paths.size()));
    window->cropFrameAllignmentPopBtn()->addItems({"Center", "Bottom left", "Bottom right", "Top left", "Top right"});
    window->comprFactorLbl()->setText("0%");
    window->resize(640, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    const QImage idle = window->grab().toImage();
    usePictures(true);
    window->widthTextField()->setText("1000");
    QTest::mouseClick(window->resizeDoneBtn(), Qt::LeftButton);
    QTest::qWait(150);  // the spinner turns a little
    const QImage busy = window->grab().toImage();
    finish();

    const QString idleFile = QDir::temp().filePath("tavrik_batch_idle.png");
    const QString busyFile = QDir::temp().filePath("tavrik_batch_busy.png");
    ASSERT_TRUE(idle.save(idleFile));
    ASSERT_TRUE(busy.save(busyFile));
    std::fprintf(stderr, "batch screenshots: %s %s\n", qPrintable(idleFile), qPrintable(busyFile));

    // The busy state greys the controls: the resize button's pixels change between the grabs.
    const QRect button(window->resizeDoneBtn()->mapTo(window.get(), QPoint(0, 0)), window->resizeDoneBtn()->size());
    EXPECT_NE(idle.copy(button), busy.copy(button));
    const QRect spinner(window->progIndic()->mapTo(window.get(), QPoint(0, 0)), window->progIndic()->size());
    EXPECT_NE(idle.copy(spinner), busy.copy(spinner)) << "the spinner shows while busy";
    EXPECT_EQ(window->revealInFinderPaths().size(), paths.size());
}
