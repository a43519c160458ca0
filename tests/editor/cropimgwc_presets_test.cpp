// The editor's size presets and resize: the crop-frame pop-up in step with the preset file, the
// transient messages, the resize pop-over's presets and proportions, and the resize itself, which
// runs off the main thread and must not land on an image that changed meanwhile.

#include "CropImgWCFixture.h"

#include "Defaults.h"
#include "ITSwitch.h"
#include "Popover.h"
#include "PropertyList.h"
#include "UtilsNames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace cropimgwc;

namespace {

// Upper bound in milliseconds for each qWaitFor poll below, which returns as soon as its condition
// holds; it covers both the self-clearing messages and a resize that finishes off the main thread.
constexpr int kWaitMs = 20000;

// Every test starts in a fresh home with a four-title crop-frame preset file and a 1000x800 image,
// so each expected field text below is worked out from those numbers.
class CropImgWCPresetsTest : public FreshHomeTest {
protected:
    CropImgWCPresetsTest()
    {
        // Written before the image opens so the editor's pop-ups start from these titles: "640x"
        // fixes only the width, "x480" only the height, and "1200x100" is wider than the
        // 1000-pixel image.
        writePropertyList(Utils::cropFramesPlistPath(), QVariantList{"select size", "640x", "x480", "1200x100"});
        openImage(editor, makeImageFile(home, "photo.jpg", 1000, 800, 72));
        editor.show();
        // Lets the show and the open settle before any test reads a widget.
        QCoreApplication::processEvents();
    }
    // Collects the item texts in pop-up order, so the result can be compared directly with
    // fileTitles().
    QStringList popUpTitles(QComboBox* popUp) const
    {
        QStringList titles;
        for (int i = 0; i < popUp->count(); ++i)
            titles << popUp->itemText(i);
        return titles;
    }
    QStringList fileTitles() const { return readPropertyList(Utils::cropFramesPlistPath())->toStringList(); }
    // Selects the title and then calls the handler explicitly through the member pointer. A
    // missing title gives findText -1, which clears the selection.
    void choose(QComboBox* popUp, const QString& title, void (CropImgWC::*action)())
    {
        popUp->setCurrentIndex(popUp->findText(title));
        (editor.*action)();
    }
    QString cropFields() const { return editor.cropSizeWidthTF()->text() + "x" + editor.cropSizeHeightTF()->text(); }
    QString resizeFields() const { return editor.resizeWTxtFld()->text() + "x" + editor.resizeHtxtFld()->text(); }
    // Pixel size of the image now shown; tests poll this to see when an off-thread resize has
    // landed.
    Size imageSize() const { return Utils::pixelSizeForImg(editor.imgToRotateOrCrop()->image()); }
    // An ASSERT inside a void helper returns only from the helper, so a failure here is recorded
    // but the calling test keeps running.
    void openResizePopOver()
    {
        editor.showResizePopOver(editor.resizeImBtn());
        ASSERT_TRUE(editor.resizeimgPopover()->isShown());
    }

    CropImgWC editor;
};

// With the resize pop-over's proportions on, "640x" would give 640x512 (800*640/1000). The crop
// frame must ignore that switch and keep 800.
TEST_F(CropImgWCPresetsTest, CropPresetsSizeTheFrameWithoutKeepingProportions)
{
    // An open resize pop-over with proportions on must not reach the crop frame.
    openResizePopOver();
    editor.proportionsSwitch()->setOn(true);
    struct Case {
        const char* preset;
        const char* fields;
    };
    // A one-sided preset fills only its own side, and the other side keeps the image's size:
    // "x480" gives 1000x480. A chosen preset also shows the delete button.
    for (const Case& c : {Case{"640x", "640x800"}, Case{"x480", "1000x480"}}) {
        SCOPED_TRACE(c.preset);
        choose(editor.cropFramesPopUpBtn(), c.preset, &CropImgWC::cropfrPopUpBtnAction);
        EXPECT_EQ(cropFields(), c.fields);
        EXPECT_TRUE(editor.deleteCropFrBtn()->isVisible());
    }
}

// "640x" is chosen first, so the refusal has to restore the full 1000x800 and not the 640x800 of
// that earlier choice. The pop-up also returns to "select size".
TEST_F(CropImgWCPresetsTest, OversizedPresetIsRefusedWithAMessageThatClears)
{
    choose(editor.cropFramesPopUpBtn(), "640x", &CropImgWC::cropfrPopUpBtnAction);
    choose(editor.cropFramesPopUpBtn(), "1200x100", &CropImgWC::cropfrPopUpBtnAction);
    EXPECT_EQ(editor.imageSmallerThanFrameSelectedLbl()->text(), "Image is smaller than the frame selected");
    EXPECT_EQ(editor.cropFramesPopUpBtn()->currentIndex(), 0);
    EXPECT_EQ(cropFields(), "1000x800");
    EXPECT_FALSE(editor.deleteCropFrBtn()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.imageSmallerThanFrameSelectedLbl()->text().isEmpty(); }, kWaitMs));
}

TEST_F(CropImgWCPresetsTest, AddedAndDeletedPresetsKeepPopUpAndFileInStep)
{
    // The add-size pop-over opens pre-filled with the current crop width, which is 1000 here.
    editor.addCropFrameSize(editor.addCropFrameView());
    ASSERT_TRUE(editor.addSizePopOver()->isShown());
    EXPECT_EQ(editor.frameToSaveWidthTxtfld()->text(), "1000");  // the crop size offered

    editor.frameToSaveWidthTxtfld()->setText("100");
    editor.frameToSaveHeightTxtfld()->setText("");
    // A width with an empty height is stored as "100x". It is appended after the existing titles,
    // and the pop-up is rebuilt from the file.
    editor.addUserSize();
    EXPECT_FALSE(editor.addSizePopOver()->isShown());
    EXPECT_EQ(fileTitles(), (QStringList{"select size", "640x", "x480", "1200x100", "100x"}));
    EXPECT_EQ(popUpTitles(editor.cropFramesPopUpBtn()), fileTitles());
    EXPECT_EQ(editor.cropFramesPopUpBtn()->currentIndex(), 0);  // the new one is not chosen

    struct Refusal {
        const char* width;
        const char* height;
        const char* message;
    };
    editor.addCropFrameSize(editor.addCropFrameView());
    // Two refusals: a duplicate of the "100x" just saved, and two empty fields. Both keep the
    // pop-over open, and their message clears itself; afterwards the pop-up still holds 5 titles.
    for (const Refusal& r : {Refusal{"100", "", "Already exists"}, Refusal{"", "", "Enter at least one value"}}) {
        SCOPED_TRACE(r.message);
        editor.frameToSaveWidthTxtfld()->setText(r.width);
        editor.frameToSaveHeightTxtfld()->setText(r.height);
        editor.addUserSize();
        EXPECT_EQ(editor.saveFrameMsgLbl()->text(), r.message);
        EXPECT_TRUE(editor.addSizePopOver()->isShown());
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor.saveFrameMsgLbl()->text().isEmpty(); }, kWaitMs));
    }
    EXPECT_EQ(popUpTitles(editor.cropFramesPopUpBtn()).size(), 5);

    // Another window removes "640x" meanwhile; deleting the chosen "x480" removes exactly it.
    writePropertyList(Utils::cropFramesPlistPath(), QVariantList{"select size", "x480", "1200x100", "100x"});
    choose(editor.cropFramesPopUpBtn(), "x480", &CropImgWC::cropfrPopUpBtnAction);
    editor.deleteCropFrame();
    EXPECT_EQ(fileTitles(), (QStringList{"select size", "1200x100", "100x"}));
    EXPECT_EQ(popUpTitles(editor.cropFramesPopUpBtn()), fileTitles());
    EXPECT_FALSE(editor.deleteCropFrBtn()->isVisible());
    // "x480" had set the fields to 1000x480; deleting it does not touch them.
    EXPECT_EQ(cropFields(), "1000x480");  // the fields keep their texts; the frame is whole again

    // "select size" is never deleted.
    editor.cropFramesPopUpBtn()->setCurrentIndex(0);
    editor.deleteCropFrame();
    EXPECT_EQ(fileTitles().value(0), "select size");
}

TEST_F(CropImgWCPresetsTest, ResetCoversTheWholeImageAndKeepsThePresets)
{
    choose(editor.cropFramesPopUpBtn(), "640x", &CropImgWC::cropfrPopUpBtnAction);
    // Reset returns the fields to the whole image and the pop-up to index 0, and all four presets
    // remain.
    editor.refreshCropSizeBtnAction();
    EXPECT_EQ(cropFields(), "1000x800");
    EXPECT_EQ(editor.cropFramesPopUpBtn()->currentIndex(), 0);
    EXPECT_EQ(editor.cropFramesPopUpBtn()->count(), 4);
    EXPECT_FALSE(editor.deleteCropFrBtn()->isVisible());
}

TEST_F(CropImgWCPresetsTest, ResizePresetsFollowTheProportionsSwitch)
{
    openResizePopOver();
    EXPECT_EQ(resizeFields(), "1000x800");
    EXPECT_EQ(popUpTitles(editor.resizePopUpBtn()), fileTitles());
    struct Case {
        bool proportions;
        const char* preset;
        const char* fields;
    };
    // Worked cases on 1000x800: proportions on with "640x" gives 640x512, off gives 640x800, on
    // with "x480" gives 600x480 (1000*480/800), and "select size" returns to 1000x800.
    for (const Case& c : {Case{true, "640x", "640x512"}, Case{false, "640x", "640x800"}, Case{true, "x480", "600x480"},
                          Case{true, "select size", "1000x800"}}) {
        SCOPED_TRACE(std::string(c.preset) + (c.proportions ? " kept" : " free"));
        editor.proportionsSwitch()->setOn(c.proportions);
        choose(editor.resizePopUpBtn(), c.preset, &CropImgWC::resizePopUpChangedValue);
        EXPECT_EQ(resizeFields(), c.fields);
    }
    // Turning proportions on restarts from the image's size and "select size".
    choose(editor.resizePopUpBtn(), "640x", &CropImgWC::resizePopUpChangedValue);
    editor.proportionsSwitch()->setOn(true);
    // The handler is called after the switch is set, and it resets the fields to the image's size
    // and the pop-up to index 0.
    editor.proportionCBAction();
    EXPECT_EQ(resizeFields(), "1000x800");
    EXPECT_EQ(editor.resizePopUpBtn()->currentIndex(), 0);
}

TEST_F(CropImgWCPresetsTest, ResizeScalesOffTheMainThreadAndMayEnlarge)
{
    // The resize reads no "don't enlarge" switch.
    Defaults::standard().setBool(Utils::dontEnlargeImagesWhenResizeSwitchKey, true);
    struct Case {
        const char* width;
        const char* height;
        Size expected;
    };
    // 500x650 breaks the 1000:800 ratio, so the result must take both sides exactly as typed.
    for (const Case& c : {Case{"1600", "1200", {1600, 1200}}, Case{"500", "650", {500, 650}}}) {
        SCOPED_TRACE(c.width);
        openResizePopOver();
        editor.resizeWTxtFld()->setText(c.width);
        editor.resizeHtxtFld()->setText(c.height);
        editor.resizeDonePressed();
        // The scaled image arrives later, so this polls; once it lands, the pop-over is closed and
        // the crop fields hold the new size.
        ASSERT_TRUE(QTest::qWaitFor([&] { return imageSize() == c.expected; }, kWaitMs));
        EXPECT_FALSE(editor.resizeimgPopover()->isShown());
        EXPECT_EQ(cropFields(), QString("%1x%2").arg(c.width, c.height));
    }
}

TEST_F(CropImgWCPresetsTest, ResizeToTheSameSizeOrWithoutASideDoesNothing)
{
    const std::shared_ptr<Image> before = editor.imgToRotateOrCrop()->image();
    struct Case {
        const char* width;
        const char* height;
        bool popoverStays;
    };
    // The same size closes the pop-over without replacing the image (checked by pointer identity).
    // A zero or empty width keeps the pop-over open.
    for (const Case& c : {Case{"1000", "800", false}, Case{"0", "800", true}, Case{"", "800", true}}) {
        SCOPED_TRACE(c.width);
        openResizePopOver();
        editor.resizeWTxtFld()->setText(c.width);
        editor.resizeHtxtFld()->setText(c.height);
        editor.resizeDonePressed();
        // There is nothing to wait for here, so a fixed pause gives any stray off-thread result
        // time to land before the image is compared.
        QTest::qWait(200);
        EXPECT_EQ(editor.resizeimgPopover()->isShown(), c.popoverStays);
        EXPECT_EQ(editor.imgToRotateOrCrop()->image(), before);
        if (c.popoverStays)
            editor.showResizePopOver(editor.resizeImBtn());  // closes it
    }
}

TEST_F(CropImgWCPresetsTest, ResizeThatCannotBeDoneKeepsTheImageAndSaysWhy)
{
    const std::shared_ptr<Image> before = editor.imgToRotateOrCrop()->image();
    openResizePopOver();
    // A negative width shows the message at once, checked before the pause, and the image stays as
    // it was.
    editor.resizeWTxtFld()->setText("-5");
    editor.resizeHtxtFld()->setText("800");
    editor.resizeDonePressed();
    EXPECT_FALSE(editor.imageSmallerThanFrameSelectedLbl()->text().isEmpty());
    QTest::qWait(200);
    EXPECT_EQ(editor.imgToRotateOrCrop()->image(), before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.imageSmallerThanFrameSelectedLbl()->text().isEmpty(); }, kWaitMs));
}

TEST_F(CropImgWCPresetsTest, ResizeResultIsDroppedWhenTheImageChangedMeanwhile)
{
    openResizePopOver();
    editor.resizeWTxtFld()->setText("400");
    editor.resizeHtxtFld()->setText("300");
    // The 400x300 resize is still in flight when the 1200x1000 image opens; after 1.5 s that image
    // must keep its own size.
    editor.resizeDonePressed();
    // Another image arrives before the scaled one is back.
    const QString other = makeImageFile(home, "other.jpg", 1200, 1000, 72);
    openImage(editor, other);
    QTest::qWait(1500);
    EXPECT_EQ(imageSize(), (Size{1200, 1000}));

    // Of two resizes in flight only the newer one lands.
    editor.resizeWTxtFld()->setText("300");
    editor.resizeHtxtFld()->setText("250");
    // Two resizes are started back to back. After 600x500 appears, a further 500 ms confirms the
    // older 300x250 never overwrites it.
    editor.resizeDonePressed();
    editor.resizeWTxtFld()->setText("600");
    editor.resizeHtxtFld()->setText("500");
    editor.resizeDonePressed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return imageSize() == Size{600, 500}; }, kWaitMs));
    QTest::qWait(500);
    EXPECT_EQ(imageSize(), (Size{600, 500}));

    // A window closed meanwhile takes no result.
    editor.resizeWTxtFld()->setText("200");
    editor.resizeHtxtFld()->setText("100");
    editor.resizeDonePressed();
    // The size is taken right after closing, so any change seen 1.5 s later could only come from
    // the pending 200x100 result.
    editor.close();
    const Size closed = imageSize();
    QTest::qWait(1500);
    EXPECT_EQ(imageSize(), closed);
}

} // namespace
