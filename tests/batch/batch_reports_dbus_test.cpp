// The completion report of each batch operation, seen by a fake notification server and a fake
// file manager.

#include "BatchFixture.h"
#include "FakeBusService.h"
#include "FakeNotificationServer.h"
#include "FakeWorkspace.h"
#include "MountedFolder.h"
#include "UnansweredPipe.h"

#include <QCheckBox>

using namespace batchtest;

namespace {

class BatchReportsTest : public BatchWindowTest {
protected:
    void SetUp() override
    {
        BatchWindowTest::SetUp();
        // The raw pointer is taken before FakeBusService takes ownership of the server, so tests
        // can still read what was shown. Registration under the notifications name must succeed
        // before any case runs.
        auto server = std::make_unique<FakeNotificationServer>();
        fake = server.get();
        service = std::make_unique<FakeBusService>(std::move(server), "org.freedesktop.Notifications",
                                                   "/org/freedesktop/Notifications");
        ASSERT_TRUE(service->isRegistered());
        // Installs a workspace fake whose record counts reveals and how many were made off the
        // main thread.
        workspace = &FakeWorkspace::install();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the shared workspace and the bus service go before the
        // base fixture's own teardown.
        Workspace::setShared(nullptr);
        service.reset();
        BatchWindowTest::TearDown();
    }

    FakeNotificationServer* fake = nullptr;
    std::unique_ptr<FakeBusService> service;
    FakeWorkspace::Record* workspace = nullptr;
};

// Which button a case clicks. Merge is the PDF convert button with the merge box checked; Convert
// is the JPEG one.
enum class Start { Resize, Rename, Convert, Merge, Crop };

// One row of expected reporting. `reveal` and `notify` set the two preferences, and the last three
// fields say what must follow.
struct Case {
    const char* name;
    Start start;
    bool reveal;
    bool notify;
    bool desktop;         // destination is the Desktop
    QString title;        // empty: no notification
    QString body;         // "home" stands for the home folder's name
    bool revealsWritten;  // the written paths are revealed
};

} // namespace

TEST_F(BatchReportsTest, EachOperationReportsByItsRow)
{
    // Read across the rows, the table expects: resize, crop and rename to notify even with the
    // switch off; convert to obey the switch; merge to notify only when not revealing; and a
    // Desktop destination to reveal nothing.
    const Case cases[] = {
        {"resize", Start::Resize, false, false, false, "Batch resize complete!", "..home/out", false},
        {"resize revealed", Start::Resize, true, false, false, "Batch resize complete!", "..home/out", true},
        {"resize to Desktop", Start::Resize, true, true, true, "Batch resize complete!", "..home/Desktop", false},
        {"crop", Start::Crop, true, false, false, "Images have been cropped successfully!", "..home/out", true},
        {"crop, reveal off", Start::Crop, false, true, false, "Images have been cropped successfully!", "..home/out", false},
        {"rename", Start::Rename, true, false, false, "Batch rename complete!", "..home/out", true},
        {"convert, switch off", Start::Convert, true, false, false, "", "", false},
        {"convert", Start::Convert, true, true, false, "Image conversion complete!", "..home/out", false},
        {"merge revealed", Start::Merge, true, true, false, "", "", true},
        {"merge notified", Start::Merge, false, true, false, "Saved as PDF!", "to ..home/out/merged.pdf", false},
        {"merge to Desktop", Start::Merge, true, true, true, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home per case gives each expected body a different folder name and keeps each
        // case's outputs apart.
        TestHome caseHome;
        window->setImgsToResConvrt({writeImage(caseHome.filePath("in/p.jpg"), photoPixels(64, 48)),
                                    writeImage(caseHome.filePath("in/q.png"), photoPixels(64, 48))});
        // The Desktop rows write into the Desktop folder path, where reveals (and for a merge, the
        // notification) are expected to be withheld.
        const QString folder = c.desktop ? Utils::getDesktopFolderPath() : caseHome.filePath("out");
        QDir().mkpath(folder);
        // Both panels are answered, so whichever one the clicked button opens returns at once: the
        // folder panel for most operations, the save panel for a merge.
        panel->answer = folder;
        savePanel->answer = folder + "/merged.pdf";
        setPreference("revealImgsInFinderSwitch", c.reveal);
        setPreference("enableUserNotifWhenDoneSwitch", c.notify);
        // Set on every case, so a merge row does not leave the following convert rows merging.
        window->mergeIntoOnePDF()->setChecked(c.start == Start::Merge);
        // Each field gets a value so every button has the data it needs; otherwise validation
        // would stop the run before any report.
        window->widthTextField()->setText("10");
        window->renameImageTxtFld()->setText("n");
        window->cropWidthTxtFld()->setText("10");
        // The fake server keeps everything shown across cases, so each case compares against the
        // count taken here.
        const int shownBefore = int(fake->shown().size());
        workspace->reveals.clear();

        switch (c.start) {
        case Start::Resize: QTest::mouseClick(window->resizeDoneBtn(), Qt::LeftButton); break;
        case Start::Rename: QTest::mouseClick(window->renameImgsBtn(), Qt::LeftButton); break;
        case Start::Convert: QTest::mouseClick(window->convertButton(2), Qt::LeftButton); break;
        case Start::Merge: QTest::mouseClick(window->convertButton(5), Qt::LeftButton); break;
        case Start::Crop: QTest::mouseClick(window->startCropBtn(), Qt::LeftButton); break;
        }
        finish();
        const QStringList written = window->revealInFinderPaths();
        // The reveal check below compares against this list, so an empty list would make it
        // vacuous.
        ASSERT_FALSE(written.isEmpty());

        if (c.title.isEmpty()) {
            QTest::qWait(200);  // anything posted by mistake has arrived by now
            EXPECT_EQ(fake->shown().size(), shownBefore);
        } else {
            // Waits up to five seconds, because the notification reaches the fake server over the
            // bus after the run has ended.
            ASSERT_TRUE(QTest::qWaitFor([&] { return fake->shown().size() > shownBefore; }, 5000));
            const FakeNotificationServer::Shown shown = fake->shown().last();
            EXPECT_EQ(shown.summary, c.title);
            // With a home folder named, say, "T7", the row's "..home/out" becomes "..T7/out".
            EXPECT_EQ(shown.body, QString(c.body).replace("home", QFileInfo(caseHome.path()).fileName()));
            EXPECT_EQ(shown.actions.last(), "Show");
        }
        // An expected reveal is a single call carrying every written path, not one call per file.
        EXPECT_EQ(workspace->reveals, c.revealsWritten ? QList<QStringList>{written} : QList<QStringList>{});
        EXPECT_EQ(workspace->offTheMainThread, 0) << "the report is made on the main thread";
    }
}

TEST_F(BatchReportsTest, AMergeNamesEveryImageItLeftOutAndCountsItsPages)
{
    setPreference("revealImgsInFinderSwitch", false);
    setPreference("enableUserNotifWhenDoneSwitch", true);
    // The pipe stands at c.jpg and b.png holds text, so two of the four inputs fail, for different
    // reasons.
    const UnansweredPipe pipe(file("in/c.jpg"));
    const QString text = writeBytes(file("in/b.png"), "not an image");
    window->setImgsToResConvrt({writeImage(file("in/a.jpg"), photoPixels(1000, 800)), text, pipe.path(),
                                writeImage(file("in/d.webp"), photoPixels(1000, 800))});
    window->mergeIntoOnePDF()->setChecked(true);
    usePictures(true);
    QTest::mouseClick(window->convertButton(5), Qt::LeftButton);
    finish();
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].messageText, "2 of 4 images were not written");
    // Failures are grouped by reason in list order. Each reason is followed by its file names, and
    // groups are separated by a blank line.
    EXPECT_EQ(alerts->shown[0].informativeText, "It could not be read as an image:\nb.png\n\nIt is not a regular file:\nc.jpg");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake->shown().isEmpty(); }, 5000));
    // The count covers every listed image: a.jpg and d.webp made pages, so 2 of 4.
    EXPECT_EQ(fake->shown().last().summary, "Merge into one PDF: 2 of 4 images written");
    // The merged PDF takes its name from the first listed image, a.jpg, and only it is revealed.
    EXPECT_EQ(window->revealInFinderPaths(), QStringList{pictures() + "/a.pdf"});

    // Without a page there is no PDF, and the alert still names each image.
    const int shownBefore = int(fake->shown().size());
    window->setImgsToResConvrt({text, pipe.path()});
    QTest::mouseClick(window->convertButton(5), Qt::LeftButton);
    finish();
    ASSERT_EQ(alerts->shown.size(), 2);
    // With both inputs failing there is no PDF. The alert's headline changes, no notification
    // follows, and no b.pdf, named after the new first image, appears.
    EXPECT_EQ(alerts->shown[1].messageText, "The PDF was not written");
    EXPECT_EQ(alerts->shown[1].informativeText, "It could not be read as an image:\nb.png\n\nIt is not a regular file:\nc.jpg");
    QTest::qWait(200);  // anything posted by mistake has arrived by now
    EXPECT_EQ(fake->shown().size(), shownBefore);
    EXPECT_FALSE(QFileInfo::exists(pictures() + "/b.pdf"));
}

TEST_F(BatchReportsTest, CropCountsWhatItWroteAndStaysQuietOnTheDesktop)
{
    setPreference("revealImgsInFinderSwitch", true);
    setPreference("enableUserNotifWhenDoneSwitch", true);
    // Queued answer for the alert raised by small.png, which at 64 pixels wide cannot give a
    // 100-wide crop.
    alerts->answers = {AlertFirstButtonReturn};
    window->setImgsToResConvrt({writeImage(file("in/p.jpg"), photoPixels(1000, 800)),
                                writeImage(file("in/small.png"), photoPixels(64, 48)),
                                writeBytes(file("in/broken.jpg"), "not an image")});
    window->cropWidthTxtFld()->setText("100");
    usePictures(true);
    QTest::mouseClick(window->startCropBtn(), Qt::LeftButton);
    finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake->shown().isEmpty(); }, 5000));
    // The small image is skipped after its alert; the unreadable one is named in the failure
    // alert, so the run is not a success.
    ASSERT_EQ(alerts->shown.size(), 2);
    EXPECT_EQ(alerts->shown[1].informativeText, "It could not be read as an image:\nbroken.jpg");
    // Of the three listed images, small.png was skipped by choice, so the count is over 2, and
    // only p.jpg was written.
    EXPECT_EQ(fake->shown().last().summary, "Batch crop: 1 of 2 images written");
    EXPECT_EQ(fake->shown().last().body, "..Pictures/Tavrik");
    EXPECT_EQ(workspace->reveals, QList<QStringList>{{QDir(pictures()).filePath("p.jpg")}});

    // Into the Desktop the crops are written, but nothing is announced or revealed.
    const int shownBefore = int(fake->shown().size());
    workspace->reveals.clear();
    usePictures(false);
    panel->answer = Utils::getDesktopFolderPath();
    QDir().mkpath(panel->answer);
    // The answer is queued again for the same too-small alert in the second run.
    alerts->answers = {AlertFirstButtonReturn};
    QTest::mouseClick(window->startCropBtn(), Qt::LeftButton);
    finish();
    // Gives a misplaced notification time to arrive before the count is compared.
    QTest::qWait(200);
    EXPECT_TRUE(QFile::exists(QDir(panel->answer).filePath("p.jpg")));
    EXPECT_EQ(fake->shown().size(), shownBefore);
    EXPECT_TRUE(workspace->reveals.isEmpty());
}

TEST_F(BatchReportsTest, ARunWithFailuresNeverSaysSuccessAndCountsWhatWasWritten)
{
    setPreference("revealImgsInFinderSwitch", true);
    setPreference("enableUserNotifWhenDoneSwitch", true);
    // A 40-pixel strip of the small image fits the disk; the big photo's strip does not.
    window->setImgsToResConvrt({writeImage(file("in/small.png"), photoPixels(64, 48)),
                                writeImage(file("in/big.png"), photoPixels(2000, 1500))});
    // A small tmpfs under the home folder. Where it cannot be mounted, the test is skipped.
    const auto disk = MountedFolder::tmpfs(home.path(), 64);
    SKIP_UNLESS_MOUNTED(disk);
    panel->answer = disk->path();
    window->cropWidthTxtFld()->setText("40");
    QTest::mouseClick(window->startCropBtn(), Qt::LeftButton);
    finish();

    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].messageText, "1 of 2 images were not written");
    // The failure is named by cause. Only small.png is then counted and revealed, and the run is
    // not reported as a success.
    EXPECT_EQ(alerts->shown[0].informativeText, "The disk is full:\nbig.png");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake->shown().isEmpty(); }, 5000));
    EXPECT_EQ(fake->shown().last().summary, "Batch crop: 1 of 2 images written");
    EXPECT_EQ(workspace->reveals, QList<QStringList>{{disk->filePath("small.png")}});
}
