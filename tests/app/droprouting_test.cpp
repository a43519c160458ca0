/*
 * Tests how the delegate routes drops on the status item. Several images from the file manager
 * open the batch window, one image opens the crop editor, and drops without images open nothing.
 * Promised drops show a progress pop-over and open a window only after every promised file is
 * written. Further tests cover cancelling and replacing promised imports, reuse and release of the
 * editor, the window-fitting arithmetic, the alert for unreadable images and which of two drops
 * decides how the editor opens. Helpers build pasteboards, call the delegate's drop method, pump
 * pending events and use QTest::qWaitFor for work that finishes later.
 */
#include "AXStatusItemPopup.h"
#include "AppDelegate.h"
#include "StartedAppTest.h"
#include "AKPaintView.h"
#include "CropView.h"
#include "CropImgWC.h"
#include "Image.h"
#include "ImageView.h"
#include "Defaults.h"
#include "FakeWorkspace.h"
#include "ITSwitch.h"
#include "Log.h"
#include "MultiResizeConvrtWC.h"
#include "Popover.h"
#include "ProgressIndicator.h"
#include "ScriptedAlerts.h"
#include "TestHome.h"
#include "Utils.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QUuid>
#include <QtTest/QTest>
#include <vips/vips8>

namespace {

// StartedAppTest supplies a delegate that has already launched, plus the temporary home used for
// files.
class DropRoutingTest : public StartedAppTest {
protected:
    // Calls the delegate the way the status item would, then processes pending events so queued
    // routing runs before the checks. Decoding that finishes later still needs an explicit wait.
    void drop(const Pasteboard& pasteboard, const std::optional<QStringList>& paths = std::nullopt)
    {
        delegate->mycustomview_didGetDropWithPasteboard_arrOfFilePaths(delegate->statusItemPopup(), pasteboard, paths);
        QCoreApplication::processEvents();
    }
    // A promise drop whose files are written later, as a source application would.
    QStringList promisedPaths(const QStringList& names)
    {
        // Each call makes a new upper-case UUID subfolder in the work folder, so separate drops
        // never share a folder. The files themselves are not created here; tests write them later,
        // as a source application would.
        const QString folder = Utils::createTempFileOperationsFolderIfneeded() + "/" +
                               QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        QDir().mkpath(folder);
        QStringList paths;
        for (const QString& name : names)
            paths.append(folder + "/" + name);
        return paths;
    }
    CropImgWC* waitForEditor()
    {
        // Returns null after 5 seconds if no visible editor appears, so callers can ASSERT_NE on
        // the result.
        const bool shown =
            QTest::qWaitFor([&] { return delegate->cropRotateWC() && delegate->cropRotateWC()->isVisible(); }, 5000);
        return shown ? delegate->cropRotateWC() : nullptr;
    }
    // One image file dropped from the file manager; the editor it opens, once shown.
    CropImgWC* dropImageFile(const QString& path)
    {
        Pasteboard files;
        files.setFileNames({path});
        drop(files);
        return waitForEditor();
    }
    // A photo-sized JPEG of noise, so that its compressed data spans the whole file.
    QString writePhoto(const QString& relative)
    {
        const QString path = home.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Noise cast to 8 bits and band-joined with two copies of itself gives a three-band image.
        // Noise compresses poorly, so cutting or overwriting part of the file lands in pixel data.
        vips::VImage noise = vips::VImage::gaussnoise(2000, 1500).cast(VIPS_FORMAT_UCHAR);
        noise.bandjoin({noise, noise}).write_to_file(path.toUtf8().constData());
        return path;
    }
    // The promise callback yields no paths; tests pass the expected paths separately and write the
    // files themselves.
    static Pasteboard promise()
    {
        Pasteboard board;
        board.setPromise([](const QString&) { return QStringList{}; });
        return board;
    }
};

} // namespace

TEST_F(DropRoutingTest, SeveralFilesFromTheFileManagerOpenTheBatchWindowWithTheirImagesOnly)
{
    Pasteboard files;
    // notes.txt is never created. The expected list puts a.jpg before b.png even though b.png was
    // dropped first, and it leaves the text file out.
    files.setFileNames({writeImage(home.filePath("in/b.png")), home.filePath("in/notes.txt"),
                        writeImage(home.filePath("in/a.jpg"))});
    drop(files);

    MultiResizeConvrtWC* batch = delegate->multiResizeVC();
    ASSERT_NE(batch, nullptr);
    EXPECT_TRUE(batch->isVisible());
    EXPECT_EQ(batch->imgsToResConvrt(), (QStringList{home.filePath("in/a.jpg"), home.filePath("in/b.png")}));
    EXPECT_EQ(batch->emptyContviewLbl()->text(), "2 images to process");
    EXPECT_EQ(batch->comprFactorLbl()->text(), QString("%1%").arg(batch->compressFactorSlider()->value()));
    EXPECT_EQ(batch->multiResizePopUpBtn()->itemText(0), "select size");
    EXPECT_EQ(batch->cropFrameAllignmentPopBtn()->count(), 5);
    EXPECT_EQ(batch->cropFrameAllignmentPopBtn()->itemText(4), "Top right");
    EXPECT_FALSE(delegate->progrPopOver()->isShown()) << "no pop-over for files that already exist";

    // The window is made once and refilled.
    drop(files);
    EXPECT_EQ(delegate->multiResizeVC(), batch);
    EXPECT_EQ(batch->multiResizePopUpBtn()->count(), 1);
}

TEST_F(DropRoutingTest, DropsWithoutImagesOpenNothing)
{
    Pasteboard text;
    // A plain directory path is included along with the text file.
    text.setFileNames({home.filePath("notes.txt"), home.path()});
    Pasteboard url;
    url.setUrls({QUrl("https://example.org/photo.png")});
    Pasteboard data;
    data.setImageData("bytes");
    for (const Pasteboard* board : {&text, &url, &data})
        drop(*board);
    EXPECT_EQ(delegate->multiResizeVC(), nullptr);
    EXPECT_EQ(delegate->cropRotateWC(), nullptr);
    EXPECT_FALSE(delegate->progrPopOver()->isShown());
}

TEST_F(DropRoutingTest, PromisedFilesOpenTheBatchWindowOnceAfterTheLastSettles)
{
    const QStringList paths = promisedPaths({"one.png", "two.png", "three.png"});
    drop(promise(), paths);
    EXPECT_TRUE(delegate->droppedImageFromOtherApp());
    ASSERT_TRUE(delegate->progrPopOver()->isShown());
    EXPECT_EQ(delegate->progrPopStatusLbl()->text(), "Loading...");
    ProgressIndicator* bar = delegate->progressPopBar();
    EXPECT_EQ(bar->style(), ProgressIndicator::Style::Bar);
    EXPECT_EQ(bar->size(), QSize(160, 20));
    // The maximum equals the number of promised paths, three here.
    EXPECT_EQ(bar->maxValue(), 3);

    // Written in another order than dropped.
    writeImage(paths[2]);
    writeImage(paths[0]);
    // Progress counts written files whatever their order; at 2 of 3 no window may open yet.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->doubleValue() == 2; }, 5000));
    EXPECT_EQ(delegate->multiResizeVC(), nullptr);
    writeImage(paths[1]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate->multiResizeVC() != nullptr; }, 5000));
    EXPECT_EQ(bar->doubleValue(), 3);
    EXPECT_FALSE(delegate->progrPopOver()->isShown());
    EXPECT_EQ(delegate->multiResizeVC()->imgsToResConvrt().size(), 3);
}

TEST_F(DropRoutingTest, CancelRemovesOnlyTheImportsOwnFolderAndOpensNothing)
{
    // A separate import with its file already written shows that cancelling spares other folders.
    const QStringList other = promisedPaths({"kept.png"});
    writeImage(other.first());
    const QStringList paths = promisedPaths({"one.png", "two.png"});
    drop(promise(), paths);
    ASSERT_TRUE(delegate->progrPopOver()->isShown());

    delegate->cancelAllPromisedImportOperations();
    EXPECT_EQ(delegate->progrPopStatusLbl()->text(), "Data import canceled...");
    // Only the cancelled import's own UUID folder is removed.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(paths.first()).absolutePath()));
    EXPECT_TRUE(QFileInfo::exists(other.first())) << "another drop's folder stays";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate->progrPopOver()->isShown(); }, 3000));

    // Files that turn up after the cancel open no window.
    writeImage(paths[0]);
    writeImage(paths[1]);
    // The wait gives late-arriving files time to be noticed, had the cancel not stopped watching
    // for them.
    QTest::qWait(1500);
    EXPECT_EQ(delegate->multiResizeVC(), nullptr);

    // With no import running, cancel removes nothing.
    delegate->cancelAllPromisedImportOperations();
    // A cancel with no import running leaves the other drop's file in place.
    EXPECT_TRUE(QFileInfo::exists(other.first()));

    // A drop made within the second after a cancel keeps its own pop-over.
    drop(promise(), promisedPaths({"three.png"}));
    QTest::qWait(1500);
    // The wait runs past the point where the cancelled import's pop-over went away, yet the new
    // drop's pop-over must still be showing.
    EXPECT_TRUE(delegate->progrPopOver()->isShown());
}

TEST_F(DropRoutingTest, ANewImportReplacesTheOneItInterrupts)
{
    const QStringList first = promisedPaths({"a.png", "b.png"});
    drop(promise(), first);
    const QStringList second = promisedPaths({"c.png", "d.png"});
    // The second drop arrives before any file of the first has been written.
    drop(promise(), second);

    writeImage(first[0]);
    writeImage(first[1]);
    QTest::qWait(1500);
    EXPECT_EQ(delegate->multiResizeVC(), nullptr) << "the replaced import opens nothing";
    writeImage(second[0]);
    writeImage(second[1]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate->multiResizeVC() != nullptr; }, 5000));
    // The expected list is computed with the same filter helper, so it matches both that helper's
    // filtering and its order.
    EXPECT_EQ(delegate->multiResizeVC()->imgsToResConvrt(), Utils::getImagesOnlyFromArrPaths(second));
}

TEST_F(DropRoutingTest, OneFileFromTheFileManagerOpensTheEditorSizedToTheImage)
{
    Pasteboard files;
    files.setFileNames({writeImage(home.filePath("in/wide.png"), {800, 400}), home.filePath("in/notes.txt")});
    drop(files);

    CropImgWC* editor = waitForEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(delegate->progrPopOver()->isShown());
    EXPECT_EQ(editor->imgPathToProcess(), home.filePath("in/wide.png"));
    EXPECT_EQ(editor->cropSizeWidthTF()->text(), "800");
    EXPECT_EQ(editor->cropSizeHeightTF()->text(), "400");
    ASSERT_NE(editor->imgToRotateOrCrop()->image(), nullptr);
    const Rect frame = delegate->properWindowFrameToFit(editor->imgToRotateOrCrop()->image());
    // A landscape minimum keeps the minimum width (plus 150 on a screen narrower than that).
    const Size minimum = editor->minContentSize();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // Worked example: with a minimum width of 600 on a 1280-wide screen the width stays 600. With
    // a minimum of 1500 on a 1366-wide screen it becomes 1650.
    EXPECT_EQ(frame.width(), minimum.width > screenWidth ? minimum.width + 150 : minimum.width);
    EXPECT_GE(frame.height(), minimum.height);
}

TEST_F(DropRoutingTest, ASecondImageReusesTheEditorAndItsPresetsStayListedOnce)
{
    CropImgWC* editor = dropImageFile(writeImage(home.filePath("in/a.png")));
    ASSERT_NE(editor, nullptr);
    // The preset count is recorded so the second image can be shown not to add the presets a
    // second time.
    const int presets = editor->cropFramesPopUpBtn()->count();

    Pasteboard second;
    second.setFileNames({writeImage(home.filePath("in/b.png"), {64, 48})});
    drop(second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->imgPathToProcess() == home.filePath("in/b.png"); }, 5000));
    EXPECT_EQ(delegate->cropRotateWC(), editor);
    EXPECT_EQ(editor->cropFramesPopUpBtn()->count(), presets);
    EXPECT_EQ(editor->cropSizeWidthTF()->text(), "64");
}

TEST_F(DropRoutingTest, AClosedEditorIsLetGoAfterItsCloseAndTheNextDropMakesAFreshOne)
{
    QPointer<CropImgWC> editor = dropImageFile(writeImage(home.filePath("in/a.png")));
    ASSERT_NE(editor, nullptr);
    editor->close();
    EXPECT_EQ(delegate->cropRotateWC(), nullptr);
    // Closing clears the delegate's pointer at once, but deletion is deferred; the QPointer goes
    // null only after the event loop runs.
    EXPECT_FALSE(editor.isNull()) << "not deleted inside its own close";
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }, 2000));

    CropImgWC* next = dropImageFile(writeImage(home.filePath("in/b.png"), {64, 48}));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->cropSizeWidthTF()->text(), "64");
}

TEST_F(DropRoutingTest, OnePromisedImageSpinsThenOpensTheEditor)
{
    const QStringList paths = promisedPaths({"photo.png"});
    drop(promise(), paths);
    ASSERT_TRUE(delegate->progrPopOver()->isShown());
    // A single promised image gets a 20×20 spinner instead of the bar used for several.
    EXPECT_EQ(delegate->progressPopBar()->style(), ProgressIndicator::Style::Spinning);
    EXPECT_EQ(delegate->progressPopBar()->size(), QSize(20, 20));
    EXPECT_TRUE(delegate->progressPopBar()->isAnimating());

    writeImage(paths.first());
    CropImgWC* editor = waitForEditor();
    ASSERT_NE(editor, nullptr);
    // An editor opened from a promised drop is marked as coming from another app.
    EXPECT_TRUE(editor->fromAnotherApp());
    EXPECT_FALSE(delegate->progrPopOver()->isShown());
}

TEST_F(DropRoutingTest, WindowFittingHandlesHugeAndUnreadableImages)
{
    CropImgWC* editor = dropImageFile(writeImage(home.filePath("in/a.png")));
    ASSERT_NE(editor, nullptr);
    const Size minimum = editor->minContentSize();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();

    // Very tall: the height that would leave the screen becomes the minimum plus 150.
    auto tall = std::make_shared<Image>(Size{10, screen.height() * 40.0}, std::vector<std::shared_ptr<Bitmap>>{});
    const double width = minimum.width > screen.width() ? minimum.width + 150 : minimum.width;
    // The image is 10 wide and 40 screen heights tall. Its width follows the minimum rule, and the
    // height that would leave the screen is replaced by minimum height plus 150.
    EXPECT_EQ(delegate->properWindowFrameToFit(tall).size, (Size{width, minimum.height + 150}));
    // No image, or no size: the minimum, never a division by zero.
    EXPECT_EQ(delegate->properWindowFrameToFit(nullptr).size, minimum);
    auto empty = std::make_shared<Image>(Size{0, 0}, std::vector<std::shared_ptr<Bitmap>>{});
    EXPECT_EQ(delegate->properWindowFrameToFit(empty).size, minimum);
}

TEST_F(DropRoutingTest, AReusedLargerEditorSizesTheNextImageAsAFreshOneDoes)
{
    CropImgWC* editor = dropImageFile(writeImage(home.filePath("in/a.png")));
    ASSERT_NE(editor, nullptr);
    // A minimum small enough for the test screen, so no side is capped by it.
    editor->setMinimumSize(400, 300);
    editor->resize(400, 300);
    auto photo = std::make_shared<Image>(Size{1200, 900}, std::vector<std::shared_ptr<Bitmap>>{});
    const Size fresh = delegate->properWindowFrameToFit(photo).size;
    EXPECT_EQ(fresh.width, 400);
    EXPECT_GT(fresh.height, 300);

    editor->resize(700, 560);
    // Growing the editor does not change the result, so the fit depends on the image and the
    // minimum, not on the editor's current size.
    EXPECT_EQ(delegate->properWindowFrameToFit(photo).size, fresh);
}

TEST_F(DropRoutingTest, AnUnreadableImageIsReportedAndOpensNoEditor)
{
    QDir().mkpath(home.filePath("in"));
    const QString empty = home.filePath("in/empty.png");
    // A zero-byte file with an image extension.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString text = home.filePath("in/notes.png");
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    // Plain text saved under a .png name.
    textFile.write("Shopping list: bread, milk\n");
    textFile.close();
    // The header is whole, the pixels stop a third of the way.
    const QString cut = writePhoto("in/cut.jpg");
    QFile cutFile(cut);
    // Cutting the file to a third keeps the header but drops most of the pixels.
    ASSERT_TRUE(cutFile.resize(cutFile.size() / 3));
    // Whole, with a valid header, but its compressed pixels overwritten halfway.
    const QString damaged = writePhoto("in/damaged.png");
    QFile damagedFile(damaged);
    ASSERT_TRUE(damagedFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(damagedFile.seek(damagedFile.size() / 2));
    // 64 bytes in the middle are overwritten, so the header stays valid.
    damagedFile.write(QByteArray(64, '\x5a'));
    damagedFile.close();
    const QString random = home.filePath("in/random.jpg");
    QFile randomFile(random);
    ASSERT_TRUE(randomFile.open(QIODevice::WriteOnly));
    // 4096 bytes from a fixed formula, so the file is identical on every run.
    for (int i = 0; i < 4096; ++i)
        randomFile.putChar(char((i * 2654435761u) >> 13));
    randomFile.close();

    std::vector<std::string> log;
    // Collects log lines into the local vector; the sink is reset at the end so later logging does
    // not write into a vector that no longer exists.
    setLogSink([&](const std::string& line) { log.push_back(line); });
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    const QString good = writeImage(home.filePath("in/good.png"));
    // Each bad file is dropped twice: first with no editor, then over an editor already showing
    // the good image.
    for (const bool editorOpen : {false, true}) {
        if (editorOpen) {
            ASSERT_NE(dropImageFile(good), nullptr);
        }
        for (const QString& path : {empty, text, cut, damaged, random}) {
            SCOPED_TRACE(testing::Message() << path.toStdString() << (editorOpen ? " over an open editor" : ""));
            alerts.shown.clear();
            log.clear();
            Pasteboard files;
            files.setFileNames({path});
            drop(files);
            // The alert comes after decoding, so the test waits for it. Processing events
            // afterwards lets any second alert arrive before the count is checked.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.shown.isEmpty(); }, 5000));
            QCoreApplication::processEvents();
            ASSERT_EQ(alerts.shown.size(), 1) << "one message, nothing else";
            const AlertSpec& alert = alerts.shown.first();
            EXPECT_EQ(alert.messageText, QString("\u201c%1\u201d could not be opened").arg(QFileInfo(path).fileName()));
            EXPECT_EQ(alert.informativeText, "The file is damaged or is not an image Tavrik can read.");
            EXPECT_EQ(alert.style, AlertSpec::Style::Warning);
            EXPECT_FALSE(log.empty()) << "the reason goes to the log";
            if (editorOpen) {
                EXPECT_EQ(delegate->cropRotateWC()->imgPathToProcess(), good) << "the open editor keeps its image";
                // The default size from writeImage gives good.png a width of 40, which the open
                // editor must still show.
                EXPECT_EQ(delegate->cropRotateWC()->cropSizeWidthTF()->text(), "40");
            } else {
                EXPECT_EQ(delegate->cropRotateWC(), nullptr);
            }
        }
    }
    setLogSink({});
}

TEST_F(DropRoutingTest, TheDropThatAsksForTheEditorDecidesHowItOpens)
{
    // Dropped from the Library folder; a promise that holds no image arrives while the photo is
    // still being decoded, and must not make it look promised.
    Pasteboard files;
    // A path under Library/Mail Downloads is what marks the image as an attachment.
    files.setFileNames({writePhoto("Library/Mail Downloads/photo.jpg")});
    delegate->mycustomview_didGetDropWithPasteboard_arrOfFilePaths(delegate->statusItemPopup(), files, std::nullopt);
    // The second drop is issued at once, while the photo is still being decoded; it promises only
    // a text file.
    delegate->mycustomview_didGetDropWithPasteboard_arrOfFilePaths(delegate->statusItemPopup(), promise(),
                                                                   promisedPaths({"notes.txt"}));
    CropImgWC* editor = waitForEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(delegate->droppedImageFromOtherApp()) << "the later drop was routed";
    // The editor takes its mode from the photo drop that asked for it, not from the later promise,
    // so it is not marked as coming from another app.
    EXPECT_FALSE(editor->fromAnotherApp());
    EXPECT_TRUE(editor->imgIsAttachment());
    EXPECT_EQ(editor->imgCropView()->imgScRatio(), 0);
}
