// A picture of the editor as a user sees it: a photograph-like image, a crop frame and a red
// stroke. The grab is saved for a person to look at; the test checks that image, stroke and
// frame all reached the screen.

#include "CropImgWCFixture.h"

#include "ColorWell.h"
#include "ITSwitch.h"
#include "WidgetFrames.h"

#include <QDir>
#include <QSlider>
#include <gtest/gtest.h>

using namespace cropimgwc;

namespace {

QString saveAs(const TestHome& home, const char* name, const vips::VImage& photo)
{
    const QString path = home.filePath(name);
    photo.write_to_file(path.toUtf8().constData());
    return path;
}

TEST(CropImgWCScreenshot, EditorWithPhotoCropFrameAndStroke)
{
    TestHome home;
    CropImgWC editor;
    editor.show();
    openImage(editor, makePhoto(home, 720, 480));
    typeInto(editor.cropSizeWidthTF(), "480");
    typeInto(editor.cropSizeHeightTF(), "320");
    editor.cropFrameWithAlignment(0);

    QTest::mouseClick(editor.cropVisblSwitch(), Qt::LeftButton);
    editor.brushColorWell()->setColor({0.9f, 0.1f, 0.15f, 1});
    editor.colorChanged();
    editor.brushSizeSlider()->setValue(12);
    AKPaintView* canvas = editor.paintView();
    const double cw = canvas->width();
    const double ch = canvas->height();
    drag(canvas, QPointF(cw * 0.2, ch * 0.7), QPointF(cw * 0.45, ch * 0.35), 12);
    QTest::mouseClick(editor.cropVisblSwitch(), Qt::LeftButton);  // back to cropping: frame shown
    QCoreApplication::processEvents();

    const QImage shot = editor.grab().toImage();
    const QString file = QDir::temp().filePath("tavrik_editor_screenshot.png");
    ASSERT_TRUE(shot.save(file));
    std::fprintf(stderr, "editor screenshot: %s\n", qPrintable(file));

    const QPoint canvasOrigin = canvas->mapTo(&editor, QPoint(0, 0));
    const QColor onStroke = shot.pixelColor(canvasOrigin + QPoint(int(cw * 0.325), int(ch * 0.525)));
    EXPECT_GT(onStroke.red(), 180);
    EXPECT_LT(onStroke.green(), 80);
    const QColor sky = shot.pixelColor(canvasOrigin + QPoint(int(cw * 0.8), int(ch * 0.1)));
    EXPECT_GT(sky.blue(), sky.red());
    // The crop frame's light line on its left edge.
    const Rect crop = convertRect(editor.imgCropView()->cropFrame(), editor.imgCropView(), &editor);
    const QPoint leftEdge(int(crop.minX()), editor.height() - int(crop.midY()));
    EXPECT_FALSE(editor.imgCropView()->isHidden());
    EXPECT_NE(shot.pixelColor(leftEdge), shot.pixelColor(leftEdge + QPoint(-3, 0)));
}

// A camera's portrait of a landscape: stored 1280 wide and 1920 tall with a red band along its
// top, marked to be turned a quarter clockwise. Upright it is 1920 x 1280 with the band on the
// right.
QString makeTurnedPhoto(const TestHome& home)
{
    const vips::VImage xy = vips::VImage::xyz(1280, 1920);
    const vips::VImage band = xy[1] < 200.0;
    const vips::VImage red = vips::VImage::black(1280, 1920) + std::vector<double>{220, 30, 40};
    const vips::VImage shade = (xy[0] / 1280.0 * 120.0 + 60.0);
    vips::VImage photo = band.ifthenelse(red, shade.bandjoin(shade).bandjoin(shade + 40.0)).cast(VIPS_FORMAT_UCHAR).copy();
    photo.set(VIPS_META_ORIENTATION, 6);
    return saveAs(home, "turned.jpg", photo);
}

TEST(CropImgWCScreenshot, APhotoMarkedToBeTurnedShowsUpright)
{
    TestHome home;
    CropImgWC editor;
    editor.resize(1100, 760);
    editor.show();
    openImage(editor, makeTurnedPhoto(home));
    QCoreApplication::processEvents();

    const QImage shot = editor.grab().toImage();
    const QString file = QDir::temp().filePath("tavrik_editor_turned_screenshot.png");
    ASSERT_TRUE(shot.save(file));
    std::fprintf(stderr, "editor screenshot: %s\n", qPrintable(file));

    EXPECT_EQ(editor.cropSizeWidthTF()->text(), "1920");
    EXPECT_EQ(editor.cropSizeHeightTF()->text(), "1280");
    const Rect image = convertRect(editor.getImgRectInsideImgView(), editor.imgToRotateOrCrop(), &editor);
    EXPECT_GT(image.width(), image.height());
    const auto at = [&](double fx, double fy) {
        return shot.pixelColor(int(image.minX() + image.width() * fx), editor.height() - int(image.minY() + image.height() * fy));
    };
    const QColor right = at(0.97, 0.5);
    EXPECT_GT(right.red(), 180) << "the band that was on top is on the right";
    EXPECT_LT(right.green(), 80);
    EXPECT_LT(at(0.5, 0.97).red(), 180) << "and no longer on top";
}

}  // namespace
