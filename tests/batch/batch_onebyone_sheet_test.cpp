// The one-by-one editing sheet over the batch window: opening on the batch list, stepping through
// it, ending once, the editor's tools on the current item, and the save that moves on.

#include "OneByOneFixture.h"
#include "ReadOnlyFolder.h"

#include "Dispatch.h"
#include "FailureReason.h"
#include "CropImgWC.h"
#include "CropView.h"
#include "ITSwitch.h"
#include "JMModalOverlay.h"
#include "Popover.h"
#include "ShareModVC.h"
#include "ShareSteps.h"
#include "ShareTags.h"
#include "Sharing.h"
#include "UndoManager.h"
#include "WidgetFrames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QThread>
#include <future>
#include <cerrno>
#include <cmath>
#include <unistd.h>

using namespace batchtest;

namespace {

// Reads both crop-size fields as numbers, so a sheet that shows "900" and "1200" compares equal to
// Size{900, 1200}; text that does not parse reads as 0.
Size cropFieldsOf(const oneByOneModeWC& sheet)
{
    return {sheet.cropSizeWidthTF()->text().toDouble(), sheet.cropSizeHeightTF()->text().toDouble()};
}

} // namespace

TEST_F(OneByOneSheetTest, OpensWithTheBatchCropFieldsAndIsReleasedWhenItEnds)
{
    const QStringList list = threeImages();
    // The first image is the sideways photo, shown upright: 900 × 1200.
    struct Case {
        const char* width;
        const char* height;
        Size fields;
    };
    // Each row is the batch window's crop width and height text and the sizes the sheet's fields
    // must then hold. For example, "0" by "50" on the 900 × 1200 image gives 900 × 50, and "1000"
    // by "50" gives the whole 900 × 1200.
    const Case cases[] = {
        {"100", "50", {100, 50}},
        {"", "", {900, 1200}},
        {"1000", "50", {900, 1200}},  // wider than the image: the frame covers it all
        {"100", "", {100, 1200}},
        {"0", "50", {900, 50}},  // "0" is the image's own side, as in the batch crop
    };
    // Each case opens a new sheet and ends it with Cancel before the next case, so the five rows
    // must leave exactly five "Cancel button tapped" lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 x %2").arg(c.width, c.height).toStdString());
        // The crop width and height are passed as the batch window's text, so an empty string
        // stands for an unset side.
        open(list, c.width, c.height);
        EXPECT_EQ(shownSize(), (Size{900, 1200}));
        EXPECT_EQ(cropFieldsOf(*sheet), c.fields);
        // The crop frame's size string is built from the expected field values. For example, the
        // first row must read "100x50", which ties the frame to the fields and not to the batch
        // text.
        EXPECT_EQ(sheet->getcropImgSizeDimensions(),
                  QString("%1x%2").arg(c.fields.width).arg(c.fields.height)) << "the crop frame follows the fields";
        // The switch must start from the stored setting, not from a value kept by an earlier
        // sheet.
        EXPECT_EQ(sheet->saveToPicturesSwitch()->isOn(), Utils::saveImgsToPicsValue());
        QTest::mouseClick(sheet->cancelBtn(), Qt::LeftButton);
        EXPECT_FALSE(sheet->sheetWindow()->isVisible());
        // ASSERT stops the loop if a controller is still alive, since the next open would then not
        // start from a new one.
        ASSERT_TRUE(waitReleased()) << "every opening starts from a new controller";
    }
    // If any case ended the sheet twice, the count would pass five.
    EXPECT_EQ(loggedCount("Cancel button tapped"), 5);
}

TEST_F(OneByOneSheetTest, StepsThroughTheListWithTheNextImageReadyAndEndsOnceAtEitherEnd)
{
    const QStringList list = threeImages();
    open(list);
    // Waits up to ten seconds for the second item to be prepared in the background. Only then does
    // the skip below find a copy ready to show at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->preparedImagePath() == list[1]; }, 10000))
        << "the next image is made ready while the first is shown";
    skip();
    EXPECT_EQ(sheet->currentImgIndex(), 1);
    EXPECT_TRUE(sheet->imgToRotateOrCrop()->image()) << "a prepared image shows at once";
    // The second image is a 1000 × 750 photo, and the crop fields take its whole size because no
    // batch crop was given.
    EXPECT_EQ(shownSize(), (Size{1000, 750}));
    EXPECT_EQ(cropFieldsOf(*sheet), (Size{1000, 750}));
    skip();
    // waitShown is used here instead of an immediate check, because the third image may still be
    // loading when the skip lands.
    ASSERT_TRUE(waitShown(list[2]));
    EXPECT_EQ(shownSize(), (Size{1100, 1000}));
    back();
    ASSERT_TRUE(waitShown(list[1]));
    skip();
    ASSERT_TRUE(waitShown(list[2]));
    // On the last item there is no next one to prepare, so the prepared path stays empty.
    EXPECT_TRUE(sheet->preparedImagePath().isEmpty()) << "nothing past the end";
    // Skip on the last item ends the sheet, and the index reads 0 after the end.
    skip();
    EXPECT_EQ(sheet->currentImgIndex(), 0);
    // Asked to end again before the batch window has let go: still one end.
    sheet->cancelAllClicked();
    ASSERT_TRUE(waitReleased());
    // The log count runs for the whole test, so this 1 and the 2 further down add up across both
    // openings.
    EXPECT_EQ(loggedCount("Cancel button tapped"), 1);

    // Back on the first image ends at once, also with a preset chosen; the pop-up returns to
    // "select size" first.
    open(list);
    // Adds a preset at index 1 and selects it, so Back must first return the pop-up to index 0
    // before it ends the sheet.
    sheet->cropFramesPopUpBtn()->addItem("300x200");
    sheet->cropFramesPopUpBtn()->setCurrentIndex(1);
    back();
    EXPECT_EQ(sheet->cropFramesPopUpBtn()->currentIndex(), 0);
    ASSERT_TRUE(waitReleased());
    EXPECT_EQ(loggedCount("Cancel button tapped"), 2);
}

TEST_F(OneByOneSheetTest, TheCancelButtonCommandWAndClosingTheWindowEachEndTheSheetOnce)
{
    const QStringList list = threeImages();
    // Three ways to end the sheet, run in order against a fresh opening each time.
    const std::function<void()> ways[] = {
        [&] { QTest::mouseClick(sheet->cancelBtn(), Qt::LeftButton); },
        [&] {
            // A resize popover is opened first, so the Ctrl+W check also shows that the key closes
            // the open popover along with the sheet.
            sheet->showResizePopOver(sheet->resizeImBtn());
            ASSERT_TRUE(sheet->resizeimgPopover()->isShown());
            QTest::keyClick(sheet, Qt::Key_W, Qt::ControlModifier);
            EXPECT_FALSE(sheet->resizeimgPopover()->isShown());
        },
        [&] {
            // The share file of the shown image goes with the window.
            ASSERT_TRUE(shareAnd(*sheet, [&] { sheet->closeVisibleModalOverlay(); }));
            const QString shareFile = Utils::pathForEditedImgToShare("photo.jpg");
            ASSERT_TRUE(QFile::exists(shareFile));
            sheet->sheetWindow()->close();
            EXPECT_FALSE(QFile::exists(shareFile));
        },
    };
    // ended counts across the loop, so each way must add exactly one "Cancel button tapped" line,
    // with no more and no less.
    int ended = 0;
    for (const auto& endTheSheet : ways) {
        SCOPED_TRACE(ended);
        open(list);
        endTheSheet();
        EXPECT_FALSE(sheet->sheetWindow()->isVisible());
        ASSERT_TRUE(waitReleased());
        EXPECT_EQ(loggedCount("Cancel button tapped"), ++ended);
    }
}

TEST_F(OneByOneSheetTest, NothingOfOneImageReachesTheNext)
{
    const QStringList list = threeImages();
    open(list);
    drawAcrossTheMiddle();
    ASSERT_TRUE(sheet->paintView()->hasDrawings());
    // Revert brings the file back and keeps the drawing.
    sheet->rotateBy90right();
    sheet->revertCropChanges();
    EXPECT_EQ(shownSize(), (Size{900, 1200}));
    EXPECT_TRUE(sheet->paintView()->hasDrawings());

    // Convert opens the single-image compress popover asynchronously, so the wait below allows up
    // to ten seconds for it.
    QTest::mouseClick(sheet->findChild<QAbstractButton*>("convertBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->compressSinglePopOver()->isShown(); }, 10000));
    // Moving on must clear the strokes and the undo history, and close the popover that belonged
    // to the previous image.
    skip();
    EXPECT_FALSE(sheet->paintView()->hasDrawings());
    EXPECT_FALSE(sheet->paintView()->undoManager()->canUndo());
    EXPECT_FALSE(sheet->compressSinglePopOver()->isShown());

    // A share file still being written for this image when the user moves on opens nothing
    // over the next one.
    QTest::mouseClick(sheet->findChild<QAbstractButton*>("convertBtn"), Qt::LeftButton);
    skip();
    ASSERT_TRUE(waitShown(list[2]));
    // The 1.5 s pause gives a late popover time to appear before the check that it stays hidden.
    QTest::qWait(1500);
    EXPECT_FALSE(sheet->compressSinglePopOver()->isShown());
}

// A share file still being written when the user moves on: its end frees Save, Convert and
// Share for the next image, opens no panel over it, and the next image saves.
TEST_F(OneByOneSheetTest, AShareEndingOnTheNextImageFreesItsSave)
{
    const QStringList list = threeImages();
    // Saving to Pictures makes Save write straight into the Pictures folder with no save panel, so
    // saveAndWait needs no panel answer.
    Defaults::standard().setBool(Utils::saveImgsToPicsKey, true);
    open(list);
    // Every worker of the queue the share file is written on is kept busy until released.
    std::promise<void> release;
    // One shared_future is copied into every blocking task, so a single set_value below frees them
    // all at once.
    const std::shared_future<void> released = release.get_future().share();
    // Queues one blocking task per ideal thread on the high-priority global queue, so the share
    // write queued by the click cannot start yet.
    for (int i = 0; i < QThread::idealThreadCount(); ++i)
        dispatch::globalAsync(dispatch::Priority::High, [released] { released.wait(); });
    QTest::mouseClick(sheet->shareBtn(), Qt::LeftButton);
    // isWriting is already true right after the click, which shows the write is queued and held
    // back.
    ASSERT_TRUE(sheet->isWriting());
    skip();
    ASSERT_TRUE(waitShown(list[1]));
    // The workers are released only after the second image is on screen, so the share completes
    // while image 1 is current.
    release.set_value();

    // Allows up to 20 s because the share write only starts once the blocked tasks have returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isWriting(); }, 20000));
    QTest::qWait(100);  // time for a panel, had one been offered
    EXPECT_FALSE(sheet->modalOverlay()->isShown());
    ASSERT_TRUE(sheet->saveBtn()->isEnabled());
    saveAndWait();
    // The second item is shade.png at 1000 × 750, so a width of 1000 shows the save wrote the
    // current item and not the shared one.
    EXPECT_EQ(decode(pictures() + "/shade.png").width, 1000);
    EXPECT_TRUE(waitShown(list[2]));
}

TEST_F(OneByOneSheetTest, TheToolsWorkOnTheCurrentItemAndTheSaveMovesOn)
{
    const QStringList list = threeImages();
    Defaults::standard().setBool(Utils::saveImgsToPicsKey, true);
    open(list);
    skip();
    ASSERT_TRUE(waitShown(list[1]));

    // Turned and cropped to 400 × 300 by the fields, then converted: a conversion stays.
    sheet->rotateBy90right();
    // A quarter turn swaps the 1000 × 750 sides to 750 × 1000.
    EXPECT_EQ(shownSize(), (Size{750, 1000}));
    sheet->cropSizeWidthTF()->setText("400");
    sheet->cropSizeHeightTF()->setText("300");
    // setText emits no textEdited signal, so textDidChange is called directly to carry the new
    // values into the crop frame before cropImage uses it.
    sheet->textDidChange();
    sheet->cropImage();
    EXPECT_EQ(shownSize(), (Size{400, 300}));
    QTest::mouseClick(sheet->findChild<QAbstractButton*>("convertBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->compressSinglePopOver()->isShown(); }, 10000));
    QTest::mouseClick(sheet->compressSinglePopOver()->contentWidget()->findChild<QAbstractButton*>("convertJpegBtn"),
                      Qt::LeftButton);
    // The conversion goes into Pictures under the item's base name with a .jpg suffix, and the
    // file may appear later, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(pictures() + "/shade.jpg"); }, 10000));
    EXPECT_EQ(decode(pictures() + "/shade.jpg").width, 400);
    EXPECT_EQ(sheet->currentImgIndex(), 1) << "a conversion never moves on";
    EXPECT_TRUE(sheet->isVisible());

    // Painted in drawing mode and saved: the strokes go in at the image's size, in the item's own
    // format under the first free name beside a file of its own name, which stays; the sheet
    // shows the next image.
    writeBytes(pictures() + "/shade.png", "an older file");
    drawAcrossTheMiddle();
    saveAndWait();
    const Decoded saved = decode(pictures() + "/shade 1.png");
    EXPECT_EQ(saved.loader, "pngload");
    EXPECT_EQ(saved.width, 400);
    EXPECT_EQ(saved.height, 300);
    QFile older(pictures() + "/shade.png");
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "an older file");
    // Pixel (200, 150) is the centre of the 400 × 300 result, where the stroke drawn across the
    // middle lies. Red above 200 and green below 60 show a red stroke.
    const std::vector<double> onStroke =
        vips::VImage::new_from_file((pictures() + "/shade 1.png").toUtf8().constData()).getpoint(200, 150);
    EXPECT_GT(onStroke[0], 200);
    EXPECT_LT(onStroke[1], 60);
    EXPECT_TRUE(waitShown(list[2]));
    EXPECT_FALSE(sheet->paintView()->hasDrawings());
    // The reveal list records workspace reveals, and none is expected for a save into Pictures.
    EXPECT_TRUE(workspace->reveals.isEmpty()) << "a save into Pictures reveals nothing";

    // The last image saved into Pictures ends the sheet.
    saveAndWait();
    // hill.jpg is the third item at 1100 wide. Saving the last item ends the sheet, which the
    // single Cancel log line below confirms.
    EXPECT_EQ(decode(pictures() + "/hill.jpg").width, 1100);
    ASSERT_TRUE(waitReleased());
    EXPECT_EQ(loggedCount("Cancel button tapped"), 1);
}

TEST_F(OneByOneSheetTest, TheSavePanelPathCancelsRevealsAndEndsOnceAfterTheLastImage)
{
    Defaults::standard().setBool(Utils::revealImgsInFinderSwitchKey, true);
    const QStringList list = threeImages();
    open(list);
    // Reads the lifetime saved-image counter first, so the checks below measure only this test's
    // saves.
    const qint64 savedBefore = Utils::totalImgsSaved();

    // No panel answer has been set yet, and the cancelled save must not move on or count.
    saveAndWait();  // cancelled
    ASSERT_EQ(savePanel->shown.size(), 1);
    // The panel is offered the item's base name without its suffix and only its own file type.
    EXPECT_EQ(savePanel->shown[0].nameFieldValue, "photo");
    EXPECT_EQ(savePanel->shown[0].allowedFileTypes, QStringList{"jpg"});
    EXPECT_EQ(sheet->currentImgIndex(), 0);
    EXPECT_EQ(Utils::totalImgsSaved(), savedBefore);

    savePanel->answer = Utils::getDesktopFolderPath() + "/photo.jpg";
    saveAndWait();
    EXPECT_EQ(decode(savePanel->answer).height, 1200);
    // With reveal on, a save to the Desktop still reveals nothing, while the save into out/ below
    // is revealed once.
    EXPECT_TRUE(workspace->reveals.isEmpty()) << "nothing on the Desktop is revealed";
    ASSERT_TRUE(waitShown(list[1]));

    savePanel->answer = file("out/shade.png");
    saveAndWait();
    // The expected value is a list holding one list: a single reveal call with the saved path.
    EXPECT_EQ(workspace->reveals, QList<QStringList>{{savePanel->answer}});
    ASSERT_TRUE(waitShown(list[2]));

    savePanel->answer = file("out/hill.jpg");
    saveAndWait();
    EXPECT_TRUE(QFile::exists(savePanel->answer));
    ASSERT_TRUE(waitReleased());
    // The sheet may log its end under either name, so the two counts are summed and must come to
    // exactly one.
    EXPECT_EQ(loggedCount("Cancel button tapped") + loggedCount("Done button tapped"), 1);
    // Three panel saves succeeded and the cancelled one adds nothing, so the counter rises by
    // exactly 3.
    EXPECT_EQ(Utils::totalImgsSaved(), savedBefore + 3);
}

TEST_F(OneByOneSheetTest, ASaveWithNothingToWriteStaysOnTheImage)
{
    // Every kind of unreadable item shows no image and empty fields, first in the list and after
    // an image whose screen copy was made ready with it next: the save writes nothing and does
    // not pass it; Skip goes on.
    Defaults::standard().setBool(Utils::saveImgsToPicsKey, true);
    const QString hill = writeImage(file("in/hill.jpg"), photoPixels(1100, 1000));
    const QString gif = writeImage(file("in/still.gif"), photoPixels(1000, 800));
    const QStringList unreadable = writeUnreadableFiles(file("bad"));
    for (const QString& bad : unreadable) {
        SCOPED_TRACE(QFileInfo(bad).fileName().toStdString());
        // The bad file sits at index 0 and again at index 2, after the readable hill.jpg. This
        // tests it both as the first item and as the item prepared next.
        const QStringList list = {bad, hill, bad, gif};
        // The list is opened through the window's own button, and the sheet is found again each
        // pass, because the earlier one was ended and released.
        window->setImgsToResConvrt(list);
        QTest::mouseClick(window->oneByOneBtn(), Qt::LeftButton);
        sheet = window->findChild<oneByOneModeWC*>();
        ASSERT_TRUE(sheet);
        // Waiting for hill to be prepared shows that the bad first item was already read before
        // the checks run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->preparedImagePath() == hill; }, 10000)) << "the item was read";
        for (qint64 index : {0, 2}) {
            if (index == 2) {
                // At index 2 the bad item must first be prepared as the next one, behind hill,
                // before Skip moves onto it.
                ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->preparedImagePath() == bad; }, 10000));
                skip();
            }
            ASSERT_EQ(sheet->currentImgIndex(), index);
            EXPECT_FALSE(sheet->imgToRotateOrCrop()->image());
            EXPECT_EQ(sheet->cropSizeWidthTF()->text() + sheet->cropSizeHeightTF()->text(), "");
            saveAndWait();
            EXPECT_EQ(sheet->currentImgIndex(), index);
            skip();
            // After index 0 the next item is hill, and after index 2 it is still.gif, so Skip
            // works past an unreadable item.
            ASSERT_TRUE(waitShown(list[index + 1]));
        }
        EXPECT_TRUE(namesIn(pictures()).isEmpty());
        EXPECT_TRUE(alerts->shown.isEmpty());
        // The last bad file's sheet is left open, so still.gif at index 3 is current for the
        // read-only folder part.
        if (bad != unreadable.last()) {
            QTest::mouseClick(sheet->cancelBtn(), Qt::LeftButton);
            ASSERT_TRUE(waitReleased());
        }
    }

    // A folder that refuses the file: the write fails, the user is told why and stays, and
    // nothing counts.
    const ReadOnlyFolder refusing(pictures());
    // If the folder cannot be made to refuse files here, the rest of the test is skipped and not
    // failed.
    if (!refusing.refusesFiles())
        GTEST_SKIP() << "no folder can be made read-only here";
    const qint64 savedBefore = Utils::totalImgsSaved();
    saveAndWait();
    EXPECT_EQ(sheet->currentImgIndex(), 3);
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].messageText, "still.gif could not be saved");
    EXPECT_TRUE(alerts->shown[0].informativeText.startsWith(
        "Nothing could be written in " + refusing.path() + ": " + FailureReason::forError(::geteuid() == 0 ? EROFS : EACCES)))
        << alerts->shown[0].informativeText.toStdString();
    EXPECT_EQ(Utils::totalImgsSaved(), savedBefore);
    EXPECT_FALSE(QFile::exists(pictures() + "/still.gif"));
    // With the switch off, the save goes through the panel into the same refusing folder and fails
    // a second time, still on index 3.
    sheet->saveToPicturesSwitch()->setOn_animated(false, false);
    savePanel->answer = pictures() + "/chosen.gif";
    saveAndWait();
    EXPECT_EQ(sheet->currentImgIndex(), 3);
    EXPECT_EQ(alerts->shown.size(), 2);
}

TEST_F(OneByOneSheetTest, ALongListHoldsOnlyTheShownImageAndTheNext)
{
    const QString photo = writeImage(file("in/photo.jpg"), photoPixels(1200, 900), 6);
    QStringList list;
    for (int i = 0; i < 200; ++i) {
        // Names are zero-padded to three digits, for example i = 7 gives in/p007.jpg, so the 200
        // links keep file-name order.
        const QString name = file(QString("in/p%1.jpg").arg(i, 3, 10, QChar('0')));
        ASSERT_TRUE(QFile::link(photo, name));
        list << name;
    }
    open(list);
    // 199 steps reach the last link. Each waits until the next item is prepared, so every skip
    // shows a ready copy at once.
    for (int i = 0; i < 199; ++i) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->preparedImagePath() == list[i + 1]; }, 10000)) << i;
        skip();
        ASSERT_EQ(sheet->sourcePath(), list[i + 1]);
        ASSERT_TRUE(sheet->imgToRotateOrCrop()->image()) << "shown at once from the prepared copy";
        // The sideways 1200 × 900 photo is shown upright as 900 × 1200.
        ASSERT_EQ(shownSize(), (Size{900, 1200}));
        ASSERT_TRUE(sheet->preparedImagePath().isEmpty() || sheet->preparedImagePath() == list[i + 2]);
    }
    // Skip on the 200th item ends the sheet.
    skip();
    ASSERT_TRUE(waitReleased());
    EXPECT_EQ(loggedCount("Cancel button tapped"), 1);
}

TEST_F(OneByOneSheetTest, SizeFieldsStepDownToOneAndEachWindowHearsOnlyItsOwnFields)
{
    open(threeImages());
    // In both crop fields, the Down arrow lowers the value by one and stops at 1: "2" becomes "1"
    // and stays "1".
    for (QLineEdit* field : {sheet->cropSizeWidthTF(), sheet->cropSizeHeightTF()}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        field->setText("2");
        QTest::keyClick(field, Qt::Key_Down);
        EXPECT_EQ(field->text(), "1");
        QTest::keyClick(field, Qt::Key_Down);
        EXPECT_EQ(field->text(), "1");
    }

    // The editor window's resize fields, proportions on, typed in: the sheet's do not move, nor
    // the editor's when the sheet's are typed in.
    CropImgWC editor;
    // The editor opens the same first photo, shown as 900 × 1200, so both windows scale by the
    // same 3:4 ratio.
    const QString photo = window->imgsToResConvrt().first();
    editor.openImage(photo, Image::fromFile(photo), {}, {});
    editor.show();
    sheet->proportionsSwitch()->setOn_animated(true, false);
    editor.proportionsSwitch()->setOn_animated(true, false);
    const struct {
        ImageEditorBase* typedIn;
        ImageEditorBase* bystander;
    } cases[] = {{&editor, sheet.data()}, {sheet.data(), &editor}};
    for (const auto& c : cases) {
        // 77 is only a marker: the bystander's height field must still read it after the other
        // window is typed in.
        c.bystander->resizeHtxtFld()->setText("77");
        c.typedIn->showResizePopOver(c.typedIn->resizeImBtn());
        c.typedIn->resizeWTxtFld()->setFocus();
        c.typedIn->resizeWTxtFld()->selectAll();
        QTest::keyClicks(c.typedIn->resizeWTxtFld(), "450");
        // With proportions on, a width of 450 on a 900 × 1200 image gives 450 × 1200 / 900 = 600.
        EXPECT_EQ(c.typedIn->resizeHtxtFld()->text(), "600");
        EXPECT_EQ(c.bystander->resizeHtxtFld()->text(), "77");
        c.typedIn->resizeimgPopover()->close();
    }
}

TEST_F(OneByOneSheetTest, WhereTheSheetPartsFromTheEditor)
{
    const QStringList list = threeImages();
    open(list);
    CropImgWC editor;
    editor.openImage(list[0], Image::fromFile(list[0]), {}, {});
    editor.show();
    // Processes pending events so the editor is laid out before the frame and view checks read its
    // geometry.
    QCoreApplication::processEvents();
    const QString converted = pictures() + "/photo.jpg";
    int panelConversions = 0;
    const auto convertToJpeg = [&](ImageEditorBase& w) {
        // The earlier converted file is removed so that the wait for the file to appear cannot
        // pass on an old copy.
        QFile::remove(converted);
        w.convertImg2Type_comprFactor(BitmapFileType::JPEG, 0.8f);
    };

    // Each step runs in the editor, then in the sheet; what it shows must differ only where the
    // sheet has its own way.
    struct Case {
        const char* what;
        std::function<QString(ImageEditorBase&)> observe;
        QString editor;
        QString sheet;
    };
    // Each case returns a label from one observation, and the label is checked first for the
    // editor and then for the sheet.
    const Case cases[] = {
        {"the bounds frame",
         [](ImageEditorBase& w) {
             const Rect image = w.getImgRect();
             // The image must sit on a fractional y. Without that, "exact" and "whole points"
             // could not be told apart.
             EXPECT_NE(std::floor(image.minY()), image.minY()) << "the shown image lies between whole points";
             const Rect bounds = w.boundsFrameForCropView(w.imgCropView());
             // "exact" means the bounds are the image rectangle grown by 5 on every side, and
             // "whole points" means the bounds equal their own integral rectangle.
             return bounds == image.insetBy(-5, -5) ? "exact" : bounds == bounds.integral() ? "whole points" : "?";
         },
         "whole points", "exact"},
        {"the brush controls after a refit",
         [](ImageEditorBase& w) {
             w.brushSizeSlider()->setValue(20);
             w.paintView()->setPointSize(33);
             // After a refit, the editor's slider reads 33, following the paint view's point size,
             // while the sheet's slider keeps 20.
             w.makeCropViewFitImgBounds();
             return QString::number(w.brushSizeSlider()->value());
         },
         "33", "20"},
        {"placing the image view",
         [&](ImageEditorBase& w) {
             w.resizeImgView();
             const Rect view = frameInParent(w.imgToRotateOrCrop());
             // Counts the log lines starting with "dpiForWindow > ". The sheet writes one while
             // placing the view and the editor writes none.
             return QString("%1 logged, crop frame %2").arg(loggedStartingWith("dpiForWindow > "))
                 .arg(w.imgCropView()->frame() == w.boundsFrameForCropView(w.imgCropView()) && view.width() > 0 ? "fitted" : "not fitted");
         },
         "0 logged, crop frame fitted", "1 logged, crop frame fitted"},
        {"adding a listed preset",
         [&](ImageEditorBase& w) {
             w.frameToSaveWidthTxtfld()->setText("321");
             w.frameToSaveHeightTxtfld()->clear();
             w.addUserSize();  // the editor's turn adds it
             // The second add of the same 321 × empty preset reports "Already exists". Only the
             // editor also logs "CrFrame Already exists".
             w.addUserSize();
             return QString("%1, logged %2").arg(w.saveFrameMsgLbl()->text()).arg(loggedCount("CrFrame Already exists"));
         },
         "Already exists, logged 1", "Already exists, logged 0"},
        {"the strokes after a resize",
         [](ImageEditorBase& w) {
             drawAcrossTheMiddle(w);
             // The backing size of the first paint step is read before the resize. An unchanged
             // backing size afterwards means the strokes were scaled with the canvas.
             const Size before = w.paintView()->paintSession()->steps().front().backingSize;
             const Size canvas = frameInParent(w.paintView()).size;
             w.showResizePopOver(w.resizeImBtn());
             w.resizeWTxtFld()->setText("90");
             w.resizeHtxtFld()->setText("120");
             w.resizeDonePressed();
             EXPECT_TRUE(QTest::qWaitFor([&] { return Utils::pixelSizeForImg(w.imgToRotateOrCrop()->image()).width == 90; }, 10000));
             EXPECT_NE(frameInParent(w.paintView()).size, canvas) << "the canvas took a new size";
             const Size after = w.paintView()->paintSession()->steps().front().backingSize;
             // The revert returns the image to its file size so that later cases start unresized.
             w.revertCropChanges();
             return after == before ? "scaled with the canvas" : "kept their width";
         },
         "kept their width", "scaled with the canvas"},
        {"a revert",
         [](ImageEditorBase& w) {
             drawAcrossTheMiddle(w);
             w.rotateBy90right();
             w.revertCropChanges();
             return w.paintView()->hasDrawings() ? "drawing kept" : "drawing gone";
         },
         "drawing gone", "drawing kept"},
        {"the drawing-mode switch",  // kept as the editor's: off it would leave the brush unusable
         [](ImageEditorBase& w) {
             // The switch is first turned off if it is on, so the next click always turns drawing
             // mode on: the crop view is hidden and the paint view takes the mouse.
             if (w.cropVisblSwitch()->isOn())
                 QTest::mouseClick(w.cropVisblSwitch(), Qt::LeftButton);
             QTest::mouseClick(w.cropVisblSwitch(), Qt::LeftButton);
             const bool painting = w.imgCropView()->isHidden()
                                   && !w.paintView()->testAttribute(Qt::WA_TransparentForMouseEvents);
             QTest::mouseClick(w.cropVisblSwitch(), Qt::LeftButton);
             return painting && !w.imgCropView()->isHidden() ? "switches" : "idle";
         },
         "switches", "switches"},
        {"a conversion through the save panel, reveal on",
         [&](ImageEditorBase& w) {
             Defaults::standard().setBool(Utils::revealImgsInFinderSwitchKey, true);
             w.saveToPicturesSwitch()->setOn_animated(false, false);
             QDir().mkpath(file("out"));
             // Each run gets its own name, "converted 1.jpg" for the editor and "converted 2.jpg"
             // for the sheet, so the existence wait cannot pass on the first file.
             savePanel->answer = file(QString("out/converted %1.jpg").arg(++panelConversions));
             const qsizetype reveals = workspace->reveals.size();
             w.convertImg2Type_comprFactor(BitmapFileType::JPEG, 0.8f);
             EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(savePanel->answer); }, 10000));
             // A reveal may come after the file appears, so the test waits 200 ms before counting.
             QTest::qWait(200);
             return QString("%1 revealed").arg(workspace->reveals.size() - reveals);
         },
         "1 revealed", "0 revealed"},
        {"a conversion into Pictures, close switch on",
         [&](ImageEditorBase& w) {
             // With the close switch on, a conversion into Pictures closes the editor's window,
             // while the sheet stays open.
             Defaults::standard().setBool(Utils::closeShareSwitchKey, true);
             w.saveToPicturesSwitch()->setOn_animated(true, false);
             convertToJpeg(w);
             EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(converted); }, 10000));
             QTest::qWait(100);
             return w.window()->isVisible() ? "open" : "closed";
         },
         "closed", "open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The editor runs before the sheet in each case, so the editor's window is only closed by
        // the last case.
        for (auto [w, expected] : {std::pair<ImageEditorBase*, QString>{&editor, c.editor}, {sheet.data(), c.sheet}}) {
            {
                // The log is cleared under its mutex before each observation, so the logged counts
                // include only that window's lines.
                const std::lock_guard<std::mutex> hold(logMutex);
                logged.clear();
            }
            EXPECT_EQ(c.observe(*w), expected) << (w == &editor ? "editor" : "sheet");
        }
    }
}

TEST_F(OneByOneSheetTest, TheSwitchStoresItsSettingAndTheShareTagsAboveFiveCloseThePanel)
{
    QList<QStringList> launched;
    Sharing::setLauncher([&](const QString& program, const QStringList& arguments) {
        launched << (QStringList{program} + arguments);
        return true;
    });
    const QStringList list = threeImages();
    open(list);

    expectClicksStoreSaveToPics(sheet->saveToPicturesSwitch());

    // Tag 6 offers the desktop's services for the current item; a larger tag only closes the panel.
    ASSERT_TRUE(shareAnd(*sheet, [&] { sheet->shareImgVC()->shareImgCompletion()(9); }));
    EXPECT_TRUE(launched.isEmpty());
    ASSERT_TRUE(shareAnd(*sheet, [&] { sheet->shareImgVC()->shareImgCompletion()(ShareWithMoreServices); }));
    QMenu* picker = waitForSharingPicker();
    ASSERT_TRUE(picker);
    ASSERT_FALSE(picker->actions().isEmpty());
    // Triggers the first service the picker lists, which is expected to hand the mail program a
    // copy of the share file.
    picker->actions()[0]->trigger();
    // A copy of the share file, kept for the mail program under the item's name.
    EXPECT_EQ(attachedByTheOneMail(launched), Utils::mailedImagesFolder() + "/" +
              QDir(Utils::mailedImagesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0) + "/photo.jpg");
    Sharing::setLauncher({});
}
