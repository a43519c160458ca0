// Another program drops a promised photo on the status item over X11 Direct Save: the import
// waits under its pop-over, then the editor opens; a cancel removes that drop's folder only.

#include "AXStatusItemPopup.h"
#include "AppDelegate.h"
#include "StartedAppTest.h"
#include "CropImgWC.h"
#include "Defaults.h"
#include "FakeWorkspace.h"
#include "Popover.h"
#include "ScriptedAlerts.h"
#include "TestHome.h"
#include "Utils.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QtTest/QTest>

namespace {

class PromisedDropTest : public StartedAppTest {
protected:
    QString photo;

    void SetUp() override
    {
        StartedAppTest::SetUp();
        // The drop is aimed at the status item on screen, so its window must be mapped before the
        // source starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->statusItemPopup()->window()));
        // A 300×200 JPEG that the source program offers as its promised file.
        photo = writeImage(home.filePath("source/photo.jpg"), {300, 200});
    }

    // The source ends once the drop is done; this program's loop keeps turning meanwhile.
    void dropFromSource()
    {
        QWidget* item = delegate->statusItemPopup();
        // The point (11, 11) inside the item, in screen coordinates, where the source releases the
        // drop.
        const QPoint centre = item->mapToGlobal(QPoint(11, 11));
        QProcess source;
        source.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        source.start(TAVRIK_XDS_SOURCE, {QString::number(item->window()->winId()), QString::number(centre.x()),
                                         QString::number(centre.y()), "holiday.jpg", photo, "S"});
        ASSERT_TRUE(source.waitForStarted());
        // Polls instead of calling `waitForFinished`, which would block this program's loop, which
        // must answer the drag while the source runs. The limit is 25 s.
        ASSERT_TRUE(QTest::qWaitFor([&] { return source.state() == QProcess::NotRunning; }, 25000));
        ASSERT_EQ(source.exitCode(), 0);
    }
    // Each promised drop gets its own subfolder of the temporary operations folder; these are its
    // names.
    QStringList dropFolders() const
    {
        return QDir(Utils::createTempFileOperationsFolderIfneeded()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

} // namespace

// The progress pop-over must show "Loading..." within 2 s, with exactly one new folder. The editor
// then opens on the file under the name given to the source, "holiday.jpg". Canonical paths are
// compared so links in the temp path cannot cause a mismatch.
TEST_F(PromisedDropTest, ThePhotoLandsInAFreshFolderAndOpensInTheEditorOnceSettled)
{
    dropFromSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->progrPopOver()->isShown(); }, 2000));
    EXPECT_EQ(delegate->progrPopStatusLbl()->text(), "Loading...");
    ASSERT_EQ(dropFolders().size(), 1);

    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->cropRotateWC() && delegate->cropRotateWC()->isVisible(); },
                                5000));
    const QString folder = Utils::createTempFileOperationsFolderIfneeded() + "/" + dropFolders().first();
    EXPECT_EQ(delegate->cropRotateWC()->imgPathToProcess(), QFileInfo(folder).canonicalFilePath() + "/holiday.jpg");
    EXPECT_FALSE(delegate->progrPopOver()->isShown());
}

TEST_F(PromisedDropTest, CancelRemovesThatDropsFolderOnly)
{
    // A folder that stands for an earlier drop and must survive the cancel.
    const QString other = Utils::createTempFileOperationsFolderIfneeded() + "/EARLIER-DROP";
    QDir().mkpath(other);
    dropFromSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->progrPopOver()->isShown(); }, 2000));
    delegate->cancelAllPromisedImportOperations();

    EXPECT_EQ(dropFolders(), QStringList{"EARLIER-DROP"});
    // Waits 1.5 s so that a late completion of the cancelled import would have had time to reopen
    // the pop-over or the editor.
    QTest::qWait(1500);
    EXPECT_FALSE(delegate->progrPopOver()->isShown());
    EXPECT_EQ(delegate->cropRotateWC(), nullptr);
}
