// Sharing from the editor: the share file written in the source's format (with the drawing when
// drawing mode is on), the share panel in the overlay, the services by tag, and the picker.

#include "CropImgWCFixture.h"

#include "ColorWell.h"
#include "Defaults.h"
#include "Dispatch.h"
#include "HelperScripts.h"
#include "MXButton.h"
#include "ITSwitch.h"
#include "JMModalOverlay.h"
#include "ProgressIndicator.h"
#include "ReadOnlyFolder.h"
#include "ScriptedAlerts.h"
#include "ShareModVC.h"
#include "ShareSteps.h"
#include "ShareTags.h"
#include "Sharing.h"
#include "ViewTag.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <future>
#include <optional>
#include <gtest/gtest.h>

using namespace cropimgwc;

namespace {

// Ceiling in milliseconds for each polling wait; qWaitFor stops as soon as its condition holds.
constexpr int kWaitMs = 20000;

// The launcher is replaced so that each share records its program and arguments instead of
// starting anything. TearDown restores the default so later tests are unaffected.
class CropImgWCSharingTest : public FreshHomeTest {
protected:
    void SetUp() override
    {
        Sharing::setLauncher([this](const QString& program, const QStringList& arguments) {
            // Each launch adds one list with the program first, then its arguments.
            launched << (QStringList{program} + arguments);
            return true;
        });
        editor.show();
    }
    void TearDown() override { Sharing::setLauncher({}); }

    // Makes a 1200x900 file. With a format, the same pixels are re-encoded and renamed back, so
    // the content's format disagrees with the name's extension.
    void open(const QString& name, const char* format = nullptr)
    {
        path = makeImageFile(home, name, 1200, 900, 72);
        if (format) {  // the same pixels in another format under the same name
            // copy_memory decodes the whole image into memory before the source file is removed
            // and replaced.
            vips::VImage pixels = vips::VImage::new_from_file(path.toUtf8().constData(),
                                                              vips::VImage::option()->set("access", "sequential"))
                                      .copy_memory();
            pixels.write_to_file((path + format).toUtf8().constData());
            QFile::remove(path);
            QFile::rename(path + format, path);
        }
        openImage(editor, path);
        QCoreApplication::processEvents();
    }
    // Path the editor writes its share copy to, derived only from the opened file's name.
    QString shareFile() const { return Utils::pathForEditedImgToShare(QFileInfo(path).fileName()); }
    // Finds a panel button by its view tag; a null result means the panel has no such service.
    QPushButton* panelButton(int tag) const
    {
        for (QPushButton* button : editor.shareImgVC()->findChildren<QPushButton*>())
            if (viewTag(button) == tag)
                return button;
        return nullptr;
    }
    bool shareAnd(std::function<void()> step) { return ::shareAnd(editor, std::move(step), kWaitMs); }

    CropImgWC editor;
    QString path;
    QList<QStringList> launched;
};

TEST_F(CropImgWCSharingTest, MailAttachesAKeptCopyInTheSourceFormatUnderANameThatSaysIt)
{
    // The content is JPEG under a .png name, so the attachment must be named photo.jpg and begin
    // with the JPEG start marker FF D8.
    open("photo.png", ".jpg");  // a JPEG named .png: the first byte decides the format
    ASSERT_TRUE(shareAnd([&] { QTest::mouseClick(panelButton(ShareByMail), Qt::LeftButton); }));
    const QString mailed = attachedByTheOneMail(launched);
    EXPECT_TRUE(mailed.startsWith(Utils::mailedImagesFolder() + "/"));
    EXPECT_EQ(QFileInfo(mailed).fileName(), "photo.jpg");
    QFile file(mailed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(3).startsWith("\xFF\xD8"));
    const auto shared = Image::fromFile(mailed);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->pixelSize(), (Size{1200, 900}));
}

// The switch to close the window after a save or share closes it after a mail, from the panel or
// the picker; off, or with nothing handed over, the window stays.
TEST_F(CropImgWCSharingTest, TheCloseSwitchClosesTheWindowAfterAShare)
{
    struct Case {
        bool closeSwitch;
        bool fromPicker;
        int tag;
        bool closes;
    };
    // Tag 7 hands nothing to any program, so even with the switch on the window stays.
    const Case cases[] = {
        {true, false, ShareByMail, true},
        {true, true, ShareByMail, true},
        {false, false, ShareByMail, false},
        {true, false, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "switch " << c.closeSwitch << ", picker " << c.fromPicker << ", tag " << c.tag);
        // Each case sets the switch, clears the record, reopens the image and shows the window
        // again, since an earlier case may have closed it.
        Defaults::standard().setBool(Utils::closeShareSwitchKey, c.closeSwitch);
        launched.clear();
        open("photo.png");
        editor.show();
        if (c.fromPicker) {
            ASSERT_TRUE(shareAnd([&] { QTest::mouseClick(panelButton(ShareWithMoreServices), Qt::LeftButton); }));
            QMenu* picker = waitForSharingPicker(kWaitMs);
            ASSERT_TRUE(picker);
            // The picker's first action is Mail, as the more-services test checks.
            picker->actions()[0]->trigger();
        } else {
            ASSERT_TRUE(shareAnd([&] { editor.shareImgVC()->shareImgCompletion()(c.tag); }));
        }
        // The mail program's answer comes on a later turn of the event loop.
        EXPECT_EQ(QTest::qWaitFor([&] { return !editor.isVisible(); }, c.closes ? kWaitMs : 300), c.closes);
        EXPECT_EQ(launched.size(), c.tag == ShareByMail ? 1 : 0);
    }
}

TEST_F(CropImgWCSharingTest, PanelOffersOnlyWhatTheDesktopHas)
{
    // Tags run from ShareByMail through ShareWithMoreServices inclusive; every one needs a button,
    // but only those two are enabled.
    for (int tag = ShareByMail; tag <= ShareWithMoreServices; ++tag) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(panelButton(tag));
        EXPECT_EQ(panelButton(tag)->isEnabled(), tag == ShareByMail || tag == ShareWithMoreServices);
    }
}

TEST_F(CropImgWCSharingTest, TagsThatShareNothingStillCloseTheOverlay)
{
    open("photo.png");
    // Facebook, 7 and -1 each still close the overlay, and none of them launches anything.
    for (int tag : {int(ShareOnFacebook), 7, -1}) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(shareAnd([&] { editor.shareImgVC()->shareImgCompletion()(tag); }));
    }
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(CropImgWCSharingTest, EscapeClosesThePanelAndSharesNothing)
{
    open("photo.png");
    bool sessionEnded = false;
    EXPECT_TRUE(::shareAnd(
        editor,
        [&] {
            // Escape on the mail button must end the modal session by itself; sessionEnded is
            // captured before the loop that stops any leftover ones.
            QTest::keyClick(panelButton(ShareByMail), Qt::Key_Escape);
            sessionEnded = ModalSession::modalWindow() == nullptr;
            // A session left running would hold the test inside it for good.
            while (ModalSession::modalWindow())
                ModalSession::stopModal();
        },
        5000));
    EXPECT_TRUE(sessionEnded);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(CropImgWCSharingTest, MoreServicesClosesTheOverlayThenOffersMail)
{
    open("photo.png");
    ASSERT_TRUE(shareAnd([&] { QTest::mouseClick(panelButton(ShareWithMoreServices), Qt::LeftButton); }));
    QMenu* picker = waitForSharingPicker(kWaitMs);
    ASSERT_TRUE(picker);
    // The picker offers exactly one service, Mail, and the attachment keeps the .png name because
    // this file really is PNG.
    ASSERT_EQ(picker->actions().size(), 1);
    EXPECT_EQ(picker->actions()[0]->text(), "Mail");
    picker->actions()[0]->trigger();
    const QString mailed = attachedByTheOneMail(launched);
    EXPECT_TRUE(mailed.startsWith(Utils::mailedImagesFolder() + "/"));
    EXPECT_EQ(QFileInfo(mailed).fileName(), "photo.png");
}

TEST_F(CropImgWCSharingTest, SharedFileCarriesTheDrawingOnlyInDrawingMode)
{
    open("photo.png");
    // Clicking the switch enters drawing mode, and a red horizontal stroke is drawn across the
    // canvas. The loop then shares once with the switch on and once with it off.
    QTest::mouseClick(editor.cropVisblSwitch(), Qt::LeftButton);
    editor.brushColorWell()->setColor({1, 0, 0, 1});
    editor.colorChanged();
    AKPaintView* canvas = editor.paintView();
    drag(canvas, QPointF(canvas->width() * 0.2, canvas->height() * 0.5), QPointF(canvas->width() * 0.8, canvas->height() * 0.5));
    ASSERT_TRUE(canvas->hasDrawings());
    for (bool drawingMode : {true, false}) {
        SCOPED_TRACE(drawingMode);
        editor.cropVisblSwitch()->setOn(drawingMode);
        // The step only closes the overlay, so all that is checked is the share file written for
        // it.
        ASSERT_TRUE(shareAnd([&] { editor.closeVisibleModalOverlay(); }));
        // Maximum of the first band over the whole share file. Above 200 means the red stroke was
        // painted in; the image alone is grey 128.
        const double reddest = vips::VImage::new_from_file(shareFile().toUtf8().constData())[0].max();
        EXPECT_EQ(reddest > 200, drawingMode);  // the image itself is grey 128
    }
}

TEST_F(CropImgWCSharingTest, AGifIsMailedAsAGifThatOutlivesTheWindow)
{
    open("anim.gif");
    ASSERT_TRUE(shareAnd([&] { QTest::mouseClick(panelButton(ShareByMail), Qt::LeftButton); }));
    const QString mailed = attachedByTheOneMail(launched);
    EXPECT_EQ(QFileInfo(mailed).fileName(), "anim.gif");
    const vips::VImage back = vips::VImage::new_from_file(mailed.toUtf8().constData());
    // The mailed copy must still decode as a GIF, at the same size and an average near 128.
    EXPECT_STREQ(back.get_string("vips-loader"), "gifload");
    EXPECT_EQ(back.width(), 1200);
    EXPECT_EQ(back.height(), 900);
    EXPECT_NEAR(back[0].avg(), 128, 1);

    // Closing removes the editor's share file, but the mailed copy must remain.
    editor.close();
    EXPECT_FALSE(QFile::exists(shareFile()));
    EXPECT_TRUE(QFile::exists(mailed)) << "the mail program may read it later";
}

// A share still writing when another image opens: its end frees Save, Convert and Share, offers
// nothing for the new image, and a failure is still said under the name it was written for.
TEST_F(CropImgWCSharingTest, AShareEndingOnAnotherImageEndsItsBusyState)
{
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    // Save then writes into the program's folder inside Pictures, where the final check looks.
    Defaults::standard().setBool(Utils::saveImgsToPicsKey, true);
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "share file refused" : "share file written");
        alerts.shown.clear();
        open("photo.png");
        std::optional<ReadOnlyFolder> workFolder;
        if (refused) {
            // In the refused run the work folder is made read-only, so the share file cannot be
            // written; if no folder can be made read-only here, the test skips.
            workFolder.emplace(Utils::createTempFileOperationsFolderIfneeded());
            if (!workFolder->refusesFiles())
                GTEST_SKIP() << "no folder can be made read-only here";
        }
        // Every worker of the queue the share file is written on is kept busy until released.
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        // Fills each of idealThreadCount high-priority workers with a task that blocks until
        // release. The share's write is still pending when the second image opens.
        for (int i = 0; i < QThread::idealThreadCount(); ++i)
            dispatch::globalAsync(dispatch::Priority::High, [released] { released.wait(); });
        QTest::mouseClick(editor.shareBtn(), Qt::LeftButton);
        ASSERT_TRUE(editor.isWriting());
        const QString second = makeImageFile(home, "second.png", 1000, 800, 72);
        openImage(editor, second);
        release.set_value();

        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isWriting(); }, kWaitMs));
        // The folder is made writable again before Save, which needs it too.
        workFolder.reset();
        QTest::qWait(100);  // time for a panel, had one been offered
        EXPECT_FALSE(editor.modalOverlay()->isShown());
        EXPECT_FALSE(editor.shareProgressIndic()->isVisible());
        ASSERT_EQ(alerts.shown.size(), refused ? 1 : 0);
        if (refused)
            EXPECT_EQ(alerts.shown[0].messageText, "photo.png could not be shared");
        ASSERT_TRUE(editor.saveBtn()->isEnabled());
        QTest::mouseClick(editor.saveBtn(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isWriting(); }, kWaitMs));
        // The first run already saved "second.png" to this folder, so the refused run's save gets
        // "second 1.png".
        const QString saved = Utils::tavrikFolderInsidePictures() + (refused ? "/second 1.png" : "/second.png");
        const auto written = Image::fromFile(saved);
        ASSERT_TRUE(written) << saved.toStdString();
        EXPECT_EQ(written->pixelSize(), (Size{1000, 800}));
    }
}

TEST_F(CropImgWCSharingTest, WhatCannotBeSharedIsSaidOnce)
{
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    open("photo.png");

    // No xdg-email to hand the file to the mail program; then one that finds no mail program
    // (its status 3), its end awaited while the window answers.
    Sharing::setLauncher({});
    const QByteArray path = qgetenv("PATH");
    ASSERT_TRUE(writeScript(home.filePath("bin/xdg-email"), "sleep 0.3\nexit 3\n"));
    const struct {
        const char* path;
        const char* said;
    } mails[] = {
        {"no-bin", "xdg-email, which is not installed"},
        {"bin", "No mail program could be opened: no program on this computer is set up to handle it."},
    };
    for (const auto& mail : mails) {
        SCOPED_TRACE(mail.path);
        alerts.shown.clear();
        qputenv("PATH", home.filePath(mail.path).toUtf8());
        ASSERT_TRUE(shareAnd([&] { QTest::mouseClick(panelButton(ShareByMail), Qt::LeftButton); }));
        // Polls for the first alert, then waits 100 ms more so that a second alert would be caught
        // by the count check.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.shown.isEmpty(); }, kWaitMs));
        QTest::qWait(100);
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_EQ(alerts.shown[0].messageText, "photo.png could not be shared");
        EXPECT_EQ(alerts.shown[0].style, AlertSpec::Style::Warning);
        EXPECT_TRUE(alerts.shown[0].informativeText.contains(mail.said)) << alerts.shown[0].informativeText.toStdString();
    }
    qputenv("PATH", path);

    // No share file: no panel either.
    alerts.shown.clear();
    // A read-only work folder means no share file can be written, so there is one alert naming the
    // work folder, and neither the overlay nor the progress indicator shows.
    const ReadOnlyFolder refusing(Utils::createTempFileOperationsFolderIfneeded());
    if (!refusing.refusesFiles())
        GTEST_SKIP() << "no folder can be made read-only here";
    editor.showShareMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.shown.size() == 1; }, kWaitMs));
    EXPECT_EQ(alerts.shown[0].messageText, "photo.png could not be shared");
    EXPECT_TRUE(alerts.shown[0].informativeText.contains("work folder"));
    QTest::qWait(100);
    EXPECT_FALSE(editor.modalOverlay()->isShown());
    EXPECT_FALSE(editor.shareProgressIndic()->isVisible());
    AlertPresenter::setShared(nullptr);
}

} // namespace
