// Writing through the editor window: the convert buttons, the save button with and without the
// drawing, the save panel, close-after-save, and the report. Writes run off the main thread; the
// tests wait for the indicators to go out.

#include "CropImgWCFixture.h"
#include "EditorImageFiles.h"

#include "FailureReason.h"
#include "ColorWell.h"
#include "Dispatch.h"
#include "Defaults.h"
#include "FakeWorkspace.h"
#include "ITSwitch.h"
#include "MXButton.h"
#include "Popover.h"
#include "ProgressIndicator.h"
#include "ReadOnlyFolder.h"
#include "ScriptedAlerts.h"
#include "ScriptedSavePanel.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QThread>
#include <QSlider>
#include <future>
#include <gtest/gtest.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace cropimgwc;

namespace {

// Returns at most `length` bytes from the start of the file, or an empty array when it cannot be
// opened, so a comparison with a format's leading bytes simply fails.
QByteArray head(const QString& path, int length)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(length) : QByteArray();
}

// Returns the file's inode number, or 0 when stat fails. A path that still has the same inode
// after a later save still names the same file, not one put in its place.
ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Each test installs a fake workspace. TearDown clears the shared workspace, save panel and alert
// presenter, so scripted panels and alerts from one test do not reach the next.
class CropImgWCOutputTest : public FreshHomeTest {
protected:
    // The record the fake workspace fills, such as its reveal reports, is kept so the tests can
    // read it.
    void SetUp() override { workspace = &FakeWorkspace::install(); }
    void TearDown() override
    {
        Workspace::setShared(nullptr);
        SavePanelPresenter::setShared(nullptr);
        AlertPresenter::setShared(nullptr);
    }
    // A 1200 × 900 image file; `toPictures` is the save-to-Pictures setting the window opens with.
    void open(const char* name, bool toPictures, const vips::VImage& pixels = editorfiles::ramp(1200, 900))
    {
        Defaults::standard().setBool(Utils::saveImgsToPicsKey, toPictures);
        // The source lives in the test's home folder and is written before openImage, which reads
        // it.
        source = home.filePath(name);
        editorfiles::write(pixels, source);
        openImage(editor, source);
        // Showing the window and then processing events lets it lay out and handle queued events
        // before any click.
        editor.show();
        QCoreApplication::processEvents();
    }
    // Saves and conversions land here while the save-to-Pictures setting is on.
    QString inPictures(const QString& name) const { return Utils::tavrikFolderInsidePictures() + "/" + name; }
    void saveAndWait()
    {
        QTest::mouseClick(editor.saveBtn(), Qt::LeftButton);
        // A hidden save indicator marks the end of the off-main-thread write; the following
        // processEvents delivers what the write handed back to the main thread.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.saveProgrIndic()->isHidden(); }, 10000));
        QCoreApplication::processEvents();
    }
    void openCompressPopover()
    {
        QTest::mouseClick(editor.findChild<QAbstractButton*>("convertBtn"), Qt::LeftButton);
        // The pop-over is shown asynchronously, so the test waits for it rather than assuming it
        // is open after the click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.compressSinglePopOver()->isShown(); }, 10000));
    }
    QAbstractButton* convertButton(const char* name)
    {
        // The convert buttons are looked up in the pop-over's content widget, not the editor,
        // because that is where they are placed.
        return editor.compressSinglePopOver()->contentWidget()->findChild<QAbstractButton*>(name);
    }
    // A red line across the middle of the image, drawn in drawing mode.
    void drawAcrossTheMiddle()
    {
        // Clicking this switch enters drawing mode; a second click, as in the drawing test, leaves
        // it.
        QTest::mouseClick(editor.cropVisblSwitch(), Qt::LeftButton);
        editor.brushColorWell()->setColor({1, 0, 0, 1});
        // The colour is set on the well directly, then colorChanged is called so the editor takes
        // it up.
        editor.colorChanged();
        // A 20-wide brush covers the image's centre pixel, which is where the tests sample the
        // stroke.
        editor.brushSizeSlider()->setValue(20);
        AKPaintView* canvas = editor.paintView();
        // The drag runs from 30% to 70% of the canvas width at half its height, so it passes the
        // canvas centre, which is pixel (600, 450) of the 1200 × 900 image.
        drag(canvas, QPointF(canvas->width() * 0.3, canvas->height() * 0.5),
             QPointF(canvas->width() * 0.7, canvas->height() * 0.5));
    }

    FakeWorkspace::Record* workspace = nullptr;
    QString source;
    CropImgWC editor;
};

TEST_F(CropImgWCOutputTest, EachConvertButtonWritesItsTypeIntoPictures)
{
    open("photo.png", true);
    struct Case {
        const char* button;
        const char* extension;
        QByteArray magic;
    };
    // Each case gives a button, the extension it writes and the file's expected leading bytes. The
    // TIFF bytes are built with an explicit length because they contain a zero byte, and a
    // C-string constructor would stop there.
    const Case cases[] = {
        {"convertPngBtn", "png", "\x89PNG"},
        {"convertJpegBtn", "jpg", "\xFF\xD8\xFF"},
        {"convertBmpBtn", "bmp", "BM"},
        {"convertTiffBtn", "tiff", QByteArray("II*\0", 4)},
        {"convertPdfBtn", "pdf", "%PDF"},
    };
    // The pop-over is opened once and stays open for all five presses.
    openCompressPopover();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString written = inPictures(QStringLiteral("photo.") + c.extension);
        QTest::mouseClick(convertButton(c.button), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(written); }, 10000));
        EXPECT_EQ(head(written, c.magic.size()), c.magic);
        // The pixel size is probed for the raster formats only.
        if (QByteArray(c.extension) != "pdf") {
            EXPECT_EQ(probeImageSize(written), (Size{1200, 900}));
        }
    }
    // Five presses must count five saved images. The counter is polled because it may change after
    // the file appears.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Utils::totalImgsSaved() == 5; }, 5000)) << "every press counts";
    EXPECT_TRUE(editor.conversionInProgressIndic()->isHidden());
}

TEST_F(CropImgWCOutputTest, ThePngRewriteTakesTheSlidersShareOfItsRange)
{
    open("photo.png", true);
    openCompressPopover();
    const QString stored = inPictures("photo.png");
    // The first press writes photo.png. The second finds that name taken and gets the numbered
    // name "photo 1.png".
    const QString compressed = inPictures("photo 1.png");
    for (int slider : {0, 100}) {
        SCOPED_TRACE(slider);
        editor.compressFactorSlider()->setValue(slider);
        QTest::mouseClick(convertButton("convertPngBtn"), Qt::LeftButton);
        const QString written = slider == 0 ? stored : compressed;
        // The test waits for the file to have content, not just to exist.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(written).size() > 0; }, 10000));
    }
    // At 0 the rewrite stores the pixels as they are; at 100 it compresses them hardest.
    EXPECT_GT(QFileInfo(stored).size(), 1200 * 900 * 3);
    EXPECT_LT(QFileInfo(compressed).size(), QFileInfo(stored).size() / 4);
}

TEST_F(CropImgWCOutputTest, AWindowClosedDuringThePngRewriteStillGetsAWholeFile)
{
    // Noise compresses slowly, so the rewrite is still running when the window goes.
    const vips::VImage noise =
        vips::VImage::gaussnoise(1600, 1200, vips::VImage::option()->set("mean", 128.0)->set("sigma", 50.0)).cast(VIPS_FORMAT_UCHAR);
    // Joining the one-band noise with itself twice gives a three-band 1600 × 1200 image.
    open("noise.png", true, noise.bandjoin(noise).bandjoin(noise));
    openCompressPopover();
    editor.compressFactorSlider()->setValue(100);
    QTest::mouseClick(convertButton("convertPngBtn"), Qt::LeftButton);
    // The window closes right after the press, while the rewrite is still running.
    editor.close();
    const QString written = inPictures("noise.png");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(written); }, 20000));
    EXPECT_EQ(probeImageSize(written), (Size{1600, 1200}));
    // The average over every pixel must equal the source's; a cut-off or partly written file would
    // not match.
    EXPECT_EQ(vips::VImage::new_from_file(written.toUtf8().constData()).avg(),
              vips::VImage::new_from_file(source.toUtf8().constData()).avg()) << "every pixel arrived";
}

TEST_F(CropImgWCOutputTest, TheSavedImageCarriesTheDrawingOnlyInDrawingModeAndNeverReplacesASave)
{
    // A flat grey of 128 means any strong red at the centre can only come from the stroke.
    open("grey.png", true, editorfiles::filled(1200, 900, {128, 128, 128}));
    drawAcrossTheMiddle();
    saveAndWait();
    const QString written = inPictures("grey.png");
    std::shared_ptr<Image> saved = Image::fromFile(written);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixelSize(), (Size{1200, 900}));
    const std::vector<double> onStroke = editorfiles::colourAt(*saved, 600, 450);
    EXPECT_GT(onStroke[0], 200);
    EXPECT_LT(onStroke[1], 60);
    EXPECT_EQ(workspace->reveals.size(), 0) << "reveal switch off";

    // The first file's inode is recorded to show later that the second save leaves it in place
    // rather than replacing it.
    const ino_t first = inodeOf(written);
    QTest::mouseClick(editor.cropVisblSwitch(), Qt::LeftButton);
    // The drawing is still on the canvas after leaving drawing mode. A plain second save is
    // therefore due to the mode, not to a cleared canvas.
    ASSERT_TRUE(editor.paintView()->hasDrawings());
    saveAndWait();
    // The second save stands beside the first, which is left as it was; no temporary file is left.
    saved = Image::fromFile(inPictures("grey 1.png"));
    ASSERT_TRUE(saved);
    // Red stays within 1 of the grey 128, so the stroke was not saved.
    EXPECT_NEAR(editorfiles::colourAt(*saved, 600, 450)[0], 128, 1);
    EXPECT_EQ(inodeOf(written), first);
    EXPECT_GT(editorfiles::colourAt(*Image::fromFile(written), 600, 450)[0], 200);
    // Hidden files are listed too, so a leftover temporary file would show; sorting by name fixes
    // the order.
    EXPECT_EQ(QDir(Utils::tavrikFolderInsidePictures()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"grey 1.png", "grey.png"}));
}

TEST_F(CropImgWCOutputTest, TwoSameNamedSourcesSavedConvertedAndExportedIntoPicturesLeaveEveryFile)
{
    // With reveal on, each write reports its file to the workspace, and the test uses each report
    // as the sign that a press has finished.
    Defaults::standard().setBool(Utils::revealImgsInFinderSwitchKey, true);
    QDir(home.path()).mkpath("a");
    QDir(home.path()).mkpath("b");
    struct Source {
        const char* name;
        vips::VImage pixels;
        QStringList written;  // in the order of save, JPEG, PNG and PDF
    };
    // The second source is written after the first, so its names skip past those already taken.
    // For example, its save becomes "IMG_0001 2.jpg" because "IMG_0001.jpg" and "IMG_0001 1.jpg"
    // exist.
    const Source sources[] = {
        {"a/IMG_0001.jpg", editorfiles::filled(1200, 900, {40, 60, 80}),
         {"IMG_0001.jpg", "IMG_0001 1.jpg", "IMG_0001.png", "IMG_0001.pdf"}},
        {"b/IMG_0001.jpg", editorfiles::photoLike(1200, 900),
         {"IMG_0001 2.jpg", "IMG_0001 3.jpg", "IMG_0001 1.png", "IMG_0001 1.pdf"}},
    };
    QList<QStringList> reported;
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        open(s.name, true, s.pixels);
        saveAndWait();
        openCompressPopover();
        for (const char* button : {"convertJpegBtn", "convertPngBtn", "convertPdfBtn"}) {
            // The report count before the press lets the test wait for exactly one new report.
            const qsizetype before = workspace->reveals.size();
            QTest::mouseClick(convertButton(button), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->reveals.size() > before; }, 20000)) << button;
        }
        for (const QString& name : s.written) {
            reported << QStringList{inPictures(name)};
            // `source` was reassigned by open, so each file is compared with the source it came
            // from.
            EXPECT_LT(editorfiles::meanDifference(inPictures(name), source), 3) << name.toStdString();
        }
    }
    EXPECT_EQ(workspace->reveals, reported) << "each report names the file written";
    // Two sources times four writes each gives eight files.
    EXPECT_EQ(QDir(Utils::tavrikFolderInsidePictures()).entryList(QDir::Files | QDir::Hidden).size(), 8);
}

TEST_F(CropImgWCOutputTest, ThePanelSaveClosesTheWindowOnlyAfterAWrite)
{
    ScriptedSavePanel::Record& panel = ScriptedSavePanel::install();
    Defaults::standard().setBool(Utils::closeShareSwitchKey, true);
    Defaults::standard().setBool(Utils::revealImgsInFinderSwitchKey, true);
    // With save-to-Pictures off, Save goes through the scripted panel, which has no answer yet and
    // so cancels.
    open("photo.png", false);
    // Rotating swaps the sides, so the written file is expected to be 900 × 1200.
    editor.rotateBy90right();

    saveAndWait();  // cancelled
    ASSERT_EQ(panel.shown.size(), 1);
    // The panel offers the source's name without its extension and only the source's type.
    EXPECT_EQ(panel.shown[0].nameFieldValue, "photo");
    EXPECT_EQ(panel.shown[0].allowedFileTypes, QStringList{"png"});
    // A cancelled panel does not close the window, even with the close switch on.
    EXPECT_TRUE(editor.isVisible());

    panel.answer = home.filePath("chosen.png");
    saveAndWait();
    EXPECT_EQ(probeImageSize(panel.answer), (Size{900, 1200}));
    EXPECT_FALSE(editor.isVisible());
    // Exactly one report names the chosen path.
    EXPECT_EQ(workspace->reveals, QList<QStringList>{{panel.answer}});
    EXPECT_EQ(workspace->offTheMainThread, 0) << "the report is made on the main thread";
}

TEST_F(CropImgWCOutputTest, AGifIsSavedAsAGifAndConvertedAndExportedFromItsPixels)
{
    open("anim.gif", true, editorfiles::photoLike(1200, 900));
    saveAndWait();
    const QString saved = inPictures("anim.gif");
    // loaderOf gives the vips loader that reads the file, so "gifload" shows the save kept the GIF
    // format.
    EXPECT_EQ(editorfiles::loaderOf(saved), "gifload");
    EXPECT_LT(editorfiles::meanDifference(saved, source), 3);

    struct Case {
        const char* button;
        const char* extension;
        const char* loader;
    };
    // BMP files are read back through magickload.
    const Case cases[] = {
        {"convertPngBtn", "png", "pngload"}, {"convertJpegBtn", "jpg", "jpegload"}, {"convertBmpBtn", "bmp", "magickload"},
        {"convertTiffBtn", "tiff", "tiffload"}, {"convertPdfBtn", "pdf", "pdfload"},
    };
    openCompressPopover();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString written = inPictures(QStringLiteral("anim.") + c.extension);
        QTest::mouseClick(convertButton(c.button), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.conversionInProgressIndic()->isHidden() && QFile::exists(written); }, 20000));
        EXPECT_EQ(editorfiles::loaderOf(written), c.loader);
        EXPECT_EQ(probeImageSize(written), (Size{1200, 900}));
        EXPECT_LT(editorfiles::meanDifference(written, source), 3);
    }
    // One save plus five conversions counts six.
    EXPECT_EQ(Utils::totalImgsSaved(), 6);
}

// Only a save over an animated GIF source asks to replace it with the loss of its other frames.
TEST_F(CropImgWCOutputTest, ReplacingAnAnimatedGifSaysItsOtherFramesAreLost)
{
    ScriptedSavePanel::Record& panel = ScriptedSavePanel::install();
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    const vips::VImage frame = editorfiles::photoLike(1200, 900);
    // Three 1200 × 900 frames (plain, inverted, plain) are stacked into one 1200 × 2700 image. A
    // page height of 900 makes each 900-row band a frame.
    vips::VImage frames = frame.join(frame.invert(), VIPS_DIRECTION_VERTICAL).join(frame, VIPS_DIRECTION_VERTICAL);
    frames.set(VIPS_META_PAGE_HEIGHT, 900);
    open("anim.gif", false, frames);
    saveAndWait();  // cancelled: only what the dialogue was given is looked at
    // The animated path is kept before open reassigns `source` to the still GIF.
    const QString animated = source;
    open("still.gif", false, frame);
    saveAndWait();
    ASSERT_EQ(panel.shown.size(), 2);
    // Only the dialogue for the animated source carries a caution path; the still GIF's is empty.
    EXPECT_EQ(panel.shown[0].cautionPath, animated);
    EXPECT_TRUE(panel.shown[1].cautionPath.isEmpty());

    struct Case {
        QString path;
        int dialogue;  // which of the two save dialogues
        bool cautioned;
    };
    // Another name of the animated file is that file.
    const QString hardLink = home.filePath("same frames.gif");
    // link returns 0 on success, giving the animated file a second name.
    ASSERT_EQ(::link(QFile::encodeName(animated).constData(), QFile::encodeName(hardLink).constData()), 0);
    // The animated file and its hard link are cautioned through the first dialogue. The still GIF
    // is not cautioned through its own dialogue. other.gif, a different file, is not cautioned
    // even though that dialogue has a caution path.
    const Case cases[] = {
        {animated, 0, true}, {hardLink, 0, true}, {source, 1, false}, {home.filePath("other.gif"), 0, false}};
    // other.gif must exist so that replacing it asks at all.
    editorfiles::write(frame, home.filePath("other.gif"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        alerts.shown.clear();
        // Answers are given in order: the second button on the first alert returns true (Replace),
        // and the first button on the next returns false (Cancel).
        alerts.answers = {AlertSecondButtonReturn, AlertFirstButtonReturn};
        EXPECT_TRUE(confirmReplacing(c.path, panel.shown[c.dialogue])) << "Replace";
        EXPECT_FALSE(confirmReplacing(c.path, panel.shown[c.dialogue])) << "Cancel";
        ASSERT_EQ(alerts.shown.size(), 2);
        EXPECT_EQ(alerts.shown[0].messageText,
                  QStringLiteral("\u201C%1\u201D already exists. Do you want to replace it?").arg(QFileInfo(c.path).fileName()));
        EXPECT_EQ(alerts.shown[0].informativeText.contains("the other frames will be lost"), c.cautioned);
    }
}

// A write held up (as a photo-sized HEIC takes seconds): Save, Convert and Share wait for it, a
// second Save by key writes and counts nothing, and the busy indicator moves nothing in its row.
TEST_F(CropImgWCOutputTest, OneWriteAtATimeWithTheButtonRowStill)
{
    open("photo.png", true);
    // At the minimum size, any shift caused by the busy indicator would change the button row's
    // geometry.
    editor.resize(editor.minimumSize());
    QCoreApplication::processEvents();
    // Collects the geometry of every item in the save row, to be compared before, during and after
    // the write.
    const auto rowGeometry = [this] {
        QList<QRect> row;
        const QLayout* bar = editor.findChild<QLayout*>("saveGroupLayout");
        for (int i = 0; i < bar->count(); ++i)
            row << bar->itemAt(i)->geometry();
        return row;
    };
    const QList<QRect> idle = rowGeometry();
    QAbstractButton* const outputs[] = {editor.saveBtn(), editor.findChild<QAbstractButton*>("convertBtn"), editor.shareBtn()};

    // Every worker of the queue the save runs on is kept busy until released.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // One blocking task per ideal thread is queued on the same queue as the save. Each task holds
    // a copy of the shared future, so all of them wait until release, and the save stays queued
    // behind them.
    for (int i = 0; i < QThread::idealThreadCount(); ++i)
        dispatch::globalAsync(dispatch::Priority::Default, [released] { released.wait(); });
    QTest::mouseClick(editor.saveBtn(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The save is pending but not started, so the editor counts as writing and the output buttons
    // are disabled.
    ASSERT_TRUE(editor.isWriting());
    for (QAbstractButton* button : outputs)
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(rowGeometry(), idle);
    QLabel* saveToPictures = editor.findChild<QLabel*>("saveToPicsLbl");
    EXPECT_GE(saveToPictures->width(), saveToPictures->sizeHint().width()) << "its title is not clipped";
    // Ctrl+S and a second click both come while the first write is held.
    QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
    QTest::mouseClick(editor.saveBtn(), Qt::LeftButton);
    // Releasing the future frees the workers, so the held save can run.
    release.set_value();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isWriting(); }, 10000));
    QTest::qWait(200);  // time for a second save, had one started
    // Only the first save counts; the ones made while busy wrote nothing.
    EXPECT_EQ(Utils::totalImgsSaved(), 1);
    EXPECT_FALSE(editor.isWriting());
    for (QAbstractButton* button : outputs)
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(rowGeometry(), idle);
}

TEST_F(CropImgWCOutputTest, AFailedWriteIsSaidOnceNeverCountedAndKeepsTheWindow)
{
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    ScriptedSavePanel::Record& panel = ScriptedSavePanel::install();
    Defaults::standard().setBool(Utils::closeShareSwitchKey, true);
    Defaults::standard().setBool(Utils::revealImgsInFinderSwitchKey, true);
    open("photo.png", true);
    // The Pictures folder is made to refuse files; the test is skipped where that cannot be done.
    const ReadOnlyFolder refusing(Utils::tavrikFolderInsidePictures());
    if (!refusing.refusesFiles())
        GTEST_SKIP() << "no folder can be made read-only here";

    // The save and the three conversions each fail in Pictures.
    saveAndWait();
    openCompressPopover();
    for (const char* button : {"convertJpegBtn", "convertPngBtn", "convertPdfBtn"}) {
        QTest::mouseClick(convertButton(button), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.conversionInProgressIndic()->isHidden(); }, 20000));
    }
    // Turning the switch off sends the next save through the panel, and the panel's answer lies in
    // the same refusing folder.
    editor.saveToPicturesSwitch()->setOn_animated(false, false);
    panel.answer = refusing.path() + "/chosen.png";
    saveAndWait();

    QStringList titles;
    for (const AlertSpec& alert : alerts.shown)
        titles << alert.messageText;
    // Each of the five failed writes gives exactly one alert, in the order the writes were made.
    EXPECT_EQ(titles, (QStringList{"photo.png could not be saved", "photo.jpg could not be saved",
                                   "photo.png could not be saved", "photo.pdf could not be saved",
                                   "chosen.png could not be saved"}));
    // The reason and the folder, as the batch window gives them.
    for (const AlertSpec& alert : alerts.shown) {
        EXPECT_EQ(alert.style, AlertSpec::Style::Warning);
        // The expected reason depends on whether the process runs with effective user id 0.
        EXPECT_TRUE(alert.informativeText.startsWith("Nothing could be written in " + refusing.path() + ": "
                                                     + FailureReason::forError(::geteuid() == 0 ? EROFS : EACCES)))
            << alert.informativeText.toStdString();
    }
    // No failure is counted or revealed, and the window stays open despite the close switch.
    EXPECT_EQ(Utils::totalImgsSaved(), 0);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(workspace->reveals.isEmpty());
    AlertPresenter::setShared(nullptr);
}


// With no file manager to show it, a save revealed and the Open folder button each say where the
// file or the folder is, and why it is not shown.
TEST_F(CropImgWCOutputTest, WithoutAFileManagerTheAlertSaysWhereTheFileWent)
{
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    // The fake workspace reports that no file manager could be opened, with this text as the
    // reason.
    workspace->noFileManager = "xdg-open could not be started";
    Defaults::standard().setBool(Utils::revealImgsInFinderSwitchKey, true);
    open("photo.png", true);
    saveAndWait();
    // The first alert comes from the reveal after the save.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.shown.isEmpty(); }, 5000));
    // The Open folder button gives the second alert, for the folder itself.
    QTest::mouseClick(editor.findChild<QAbstractButton*>("revealPicsFolderBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.shown.size() == 2; }, 5000));

    EXPECT_EQ(alerts.shown[0].messageText, "photo.png is in " + Utils::tavrikFolderInsidePictures());
    EXPECT_EQ(alerts.shown[1].messageText, "The Tavrik folder is " + Utils::tavrikFolderInsidePictures());
    for (const AlertSpec& alert : alerts.shown)
        EXPECT_EQ(alert.informativeText, "No file manager could be opened: xdg-open could not be started.");
    // The failed reveal does not undo the save.
    EXPECT_TRUE(QFile::exists(inPictures("photo.png")));
    AlertPresenter::setShared(nullptr);
}

} // namespace
