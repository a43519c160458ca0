// A run that could not write every image ends with an alert naming them and why; what it counts
// and lists is what was written, and nothing partial is left in the destination.

#include "BatchFixture.h"
#include "MountedFolder.h"

#include <QCheckBox>

using namespace batchtest;

namespace {

// Each case starts from no alerts, so the index-0 checks below see only the alert of the run just
// started.
class BatchFailuresTest : public BatchWindowTest {
protected:
    // Clears the alerts, starts a run through the given callable, then waits until it has
    // finished.
    void startEach(const std::function<void()>& start)
    {
        alerts->shown.clear();
        start();
        finish();
    }
};

} // namespace

TEST_F(BatchFailuresTest, AFullDiskTakesWhatFitsAndTheAlertNamesTheRest)
{
    // 300 KiB each, into 1000 KiB: three fit, the fourth does not.
    QStringList paths;
    // The files are filled with bytes, not image data; the rename run copies bytes unchanged.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        paths << writeBytes(file(QString("in/") + name), QByteArray(300 * 1024, name[0]));
    // SKIP_UNLESS_MOUNTED skips the test when no tmpfs can be mounted.
    const auto disk = MountedFolder::tmpfs(home.path(), 1000);
    SKIP_UNLESS_MOUNTED(disk);
    window->setImgsToResConvrt(paths);
    panel->answer = disk->path();
    window->renamePrefix()->setText("copy_");
    QTest::mouseClick(window->renameImgsBtn(), Qt::LeftButton);
    finish();

    const QStringList written = {disk->filePath("copy_a.jpg"), disk->filePath("copy_b.jpg"), disk->filePath("copy_c.jpg")};
    EXPECT_EQ(window->revealInFinderPaths(), written);
    // The fourth copy, which ran out of space, must be removed, not left truncated.
    EXPECT_EQ(namesIn(disk->path()), (QStringList{"copy_a.jpg", "copy_b.jpg", "copy_c.jpg"})) << "nothing partial is left";
    // Each file that was kept holds all of its 300 KiB.
    for (const QString& path : written)
        EXPECT_EQ(QFileInfo(path).size(), 300 * 1024);
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].messageText, "1 of 4 images were not written");
    EXPECT_EQ(alerts->shown[0].informativeText, "The disk is full:\nd.jpg");
    EXPECT_TRUE(windowIsIdle());
}

TEST_F(BatchFailuresTest, AReadOnlyDestinationGetsNothingAndEveryOperationSaysSo)
{
    const QStringList paths = {writeImage(file("in/photo.jpg"), photoPixels(1200, 900), 6),
                               writeImage(file("in/shade.png"), photoPixels(1000, 750, 4))};
    const auto disk = MountedFolder::tmpfs(home.path(), 4096);
    SKIP_UNLESS_MOUNTED(disk);
    ASSERT_TRUE(disk->makeReadOnly());
    window->setImgsToResConvrt(paths);
    panel->answer = disk->path();
    // Each operation is given the input it needs: a width to resize to, a name to rename with, and
    // a crop width of 500.
    window->widthTextField()->setText("400");
    window->renameImageTxtFld()->setText("n");
    window->cropWidthTxtFld()->setText("500");
    struct Case {
        const char* what;
        QAbstractButton* button;
    };
    const Case cases[] = {
        {"resize", window->resizeDoneBtn()}, {"rename", window->renameImgsBtn()}, {"crop", window->startCropBtn()},
        {"convert", window->convertButton(2)}, {"pdf per image", window->convertButton(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The callable captures the case by reference, and it is run within this same iteration.
        startEach([&] { QTest::mouseClick(c.button, Qt::LeftButton); });
        EXPECT_TRUE(window->revealInFinderPaths().isEmpty());
        ASSERT_EQ(alerts->shown.size(), 1);
        EXPECT_EQ(alerts->shown[0].messageText, "No image was written");
        // Both images are named under a single reason, because the destination rejects every
        // write.
        EXPECT_EQ(alerts->shown[0].informativeText, "The destination is read-only:\nphoto.jpg\nshade.png");
        EXPECT_TRUE(windowIsIdle());
    }
    // After all five runs, the read-only folder is still empty.
    EXPECT_EQ(namesIn(disk->path()), QStringList{});

    // The merge's one PDF is what cannot be written; its images are not to blame.
    savePanel->answer = disk->filePath("merged.pdf");
    // The merge writes one PDF, to the file chosen in the save panel, so only that PDF is
    // reported.
    window->mergeIntoOnePDF()->setChecked(true);
    startEach([&] { QTest::mouseClick(window->convertButton(5), Qt::LeftButton); });
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].messageText, "The PDF was not written");
    EXPECT_EQ(alerts->shown[0].informativeText, "merged.pdf could not be written: the destination is read-only.");
    EXPECT_TRUE(windowIsIdle());
}

TEST_F(BatchFailuresTest, UnreadableAndMissingSourcesAreNamedWithTheirReasons)
{
    const QString good = writeImage(file("in/good.jpg"), photoPixels(1200, 900), 6);
    const QStringList bad = writeUnreadableFiles(file("in"));
    const QString missing = file("in/gone.jpg");
    // A photo whose name's bytes are not UTF-8 reaches the program as its name decodes.
    const QByteArray notUtf8Bytes = QFile::encodeName(file("in/")) + "caf\xe9.jpg";
    QFile notUtf8File;
    // The file is opened through fopen with the raw bytes, because a QString path would not carry
    // byte 0xE9 unchanged. AutoCloseHandle lets QFile close the handle.
    ASSERT_TRUE(notUtf8File.open(::fopen(notUtf8Bytes.constData(), "wb"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    notUtf8File.write(encoded(photoPixels(1200, 900), ".jpg"));
    notUtf8File.close();
    // decodeName turns the byte that is not UTF-8 into U+FFFD, which is the name shown in the
    // reasons.
    const QString notUtf8 = QFile::decodeName(notUtf8Bytes);
    // The list holds eight images: five unreadable, one good, one missing and one not UTF-8. That
    // makes "7 of 8" below.
    window->setImgsToResConvrt(QStringList{bad[0], bad[1], good} + bad.mid(2) + QStringList{missing, notUtf8});
    usePictures(true);
    window->widthTextField()->setText("400");
    const QString reasons = "They could not be read as images:\nempty.png\nnotes.png\ncut.jpg\ndamaged.png\nrandom.png\n\n"
                            "The file is missing:\ngone.jpg\n\n"
                            "Its name is not valid UTF-8:\ncaf\uFFFD.jpg";
    struct Case {
        const char* what;
        QAbstractButton* button;
        QString written;
    };
    const Case cases[] = {
        {"resize", window->resizeDoneBtn(), "good.jpg"},
        {"convert", window->convertButton(1), "good.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEach([&] { QTest::mouseClick(c.button, Qt::LeftButton); });
        EXPECT_EQ(window->revealInFinderPaths(), QStringList{pictures() + "/" + c.written});
        ASSERT_EQ(alerts->shown.size(), 1);
        // Only good.jpg or good.png gets written, so 8 − 1 = 7 images are not written.
        EXPECT_EQ(alerts->shown[0].messageText, "7 of 8 images were not written");
        EXPECT_EQ(alerts->shown[0].informativeText, reasons);
    }
    // startEach does not clear pictures(), so both cases' outputs remain.
    EXPECT_EQ(namesIn(pictures()), (QStringList{"good.jpg", "good.png"}));
}
