// The fields of the editor's pop-overs live in windows of their own, yet typing in them is
// typing in the editor: the resize fields keep the image's proportions, and every field re-applies
// the crop size and the brush size as the window's own fields do.

#include "CropImgWCFixture.h"

#include "ITSwitch.h"
#include "Popover.h"
#include "WidgetFrames.h"

#include <QAbstractButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace cropimgwc;

namespace {

class CropImgWCPopoverFieldsTest : public FreshHomeTest {
protected:
    CropImgWCPopoverFieldsTest()
    {
        openImage(editor, makeImageFile(home, "popover.jpg", 1000, 750, 72));
        editor.show();
        // The window's first layout can land late on a loaded machine; measure after it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        QCoreApplication::processEvents();
    }
    void show(Popover* popover)
    {
        popover->showRelativeToRect(boundsOf(editor.resizeImBtn()), editor.resizeImBtn(), Popover::Edge::MinX);
        QCoreApplication::processEvents();
    }
    // The crop rectangle's width in image pixels.
    double cropWidthInPixels()
    {
        const std::shared_ptr<Image> image = editor.imgToRotateOrCrop()->image();
        const float scale = CropImgWC::getScaleForRealImgSize_incell(image->size(), boundsOf(editor.imgToRotateOrCrop()));
        return editor.imgCropView()->cropFrame().width() / scale * (1000 / image->size().width);
    }
    CropImgWC editor;
};

TEST_F(CropImgWCPopoverFieldsTest, ResizeFieldsKeepTheImageProportions)
{
    show(editor.resizeimgPopover());
    editor.proportionsSwitch()->setOn(true);
    struct Case {
        QLineEdit* typedIn;
        const char* typed;
        QLineEdit* other;
        const char* expected;
    };
    const Case cases[] = {
        {editor.resizeWTxtFld(), "500", editor.resizeHtxtFld(), "375"},
        {editor.resizeHtxtFld(), "300", editor.resizeWTxtFld(), "400"},
        {editor.resizeWTxtFld(), "", editor.resizeHtxtFld(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(c.typedIn, c.typed);
        EXPECT_EQ(c.other->text(), c.expected);
    }
}

TEST_F(CropImgWCPopoverFieldsTest, TypingInAPopoverFieldAppliesTheCropAndBrushSizes)
{
    // Return in a resize field resizes the image off the main thread. Typed at the image's own size
    // there is nothing to resize: a smaller image landing during a later case would clamp its crop size.
    struct Case {
        QLineEdit* field;
        const char* typed;
    };
    const Case cases[] = {{editor.resizeWTxtFld(), "1000"},
                          {editor.resizeHtxtFld(), "750"},
                          {editor.frameToSaveWidthTxtfld(), "64"},
                          {editor.frameToSaveHeightTxtfld(), "64"}};
    int width = 100;
    for (const auto& [field, typed] : cases) {
        SCOPED_TRACE(field->objectName().toStdString());
        show(field == editor.resizeWTxtFld() || field == editor.resizeHtxtFld() ? editor.resizeimgPopover()
                                                                                : editor.addSizePopOver());
        // Set without typing: only the pop-over field's change can apply them.
        editor.cropSizeWidthTF()->setText(QString::number(width));
        editor.brusSizeLbl()->setText("10");
        typeInto(field, typed);
        EXPECT_NEAR(cropWidthInPixels(), width, 0.01);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(editor.brushSizeSlider()->value(), 10);
        // The end of editing goes through the brush settings: a hard brush is 1.02 times its width.
        EXPECT_FLOAT_EQ(editor.paintView()->pointSize(), 10.2f);
        editor.brushSizeSlider()->setValue(30);
        width += 100;
    }
}

}  // namespace

TEST_F(CropImgWCPopoverFieldsTest, EscapeClosesTheConvertAndResizePopovers)
{
    const struct {
        const char* name;
        Popover* popover;
        std::function<void()> open;
    } popovers[] = {
        {"convert", editor.compressSinglePopOver(), [&] { editor.showConvertCompressPopover(nullptr); }},
        {"resize", editor.resizeimgPopover(), [&] { editor.showResizePopOver(editor.resizeImBtn()); }},
    };
    for (const auto& p : popovers) {
        SCOPED_TRACE(p.name);
        p.open();
        ASSERT_TRUE(p.popover->isShown());
        QWidget* inside = p.popover->contentWidget()->findChildren<QWidget*>().first();
        QTest::keyClick(inside, Qt::Key_Escape);
        EXPECT_FALSE(p.popover->isShown());
        EXPECT_TRUE(editor.isVisible());
    }
}
