// A user's first session with the editor on a real X server: a portrait camera photo is opened,
// cropped, turned, painted on and converted to JPEG. Each step leaves a screenshot in the
// temporary folder (tavrik_walkthrough_*.png) and the written file is kept beside them
// (tavrik_walkthrough_output.jpg) for a person to look at; the test checks what each step shows.

#include "CropImgWCFixture.h"

#include "ColorWell.h"
#include "Defaults.h"
#include "FakeWorkspace.h"
#include "ITSwitch.h"
#include "Popover.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QSlider>
#include <gtest/gtest.h>

using namespace cropimgwc;

namespace {

// The landscape photo stored as a camera held on its side keeps it: turned a quarter left in the
// file, with the orientation tag that turns it back.
QString makePortraitCameraPhoto(const TestHome& home, int uprightWidth, int uprightHeight)
{
    const QString landscape = makePhoto(home, uprightWidth, uprightHeight);
    vips::VImage stored = vips::VImage::new_from_file(landscape.toUtf8().constData()).rot(VIPS_ANGLE_D270).copy();
    stored.set(VIPS_META_ORIENTATION, 6);
    const QString path = home.filePath("walk.jpg");
    stored.write_to_file(path.toUtf8().constData());
    return path;
}

class EditorWalkthrough : public FreshHomeTest {
protected:
    void SetUp() override { FakeWorkspace::install(); }
    void TearDown() override { Workspace::setShared(nullptr); }

    QAbstractButton* button(const char* name) { return editor.findChild<QAbstractButton*>(name); }
    Size shownPixels() { return Utils::pixelSizeForImg(editor.imgToRotateOrCrop()->image()); }
    void shoot(const char* step)
    {
        QCoreApplication::processEvents();
        const QString file = QDir::temp().filePath(QStringLiteral("tavrik_walkthrough_%1.png").arg(step));
        ASSERT_TRUE(editor.grab().toImage().save(file));
        std::fprintf(stderr, "walk-through screenshot: %s\n", qPrintable(file));
    }

    CropImgWC editor;
};

TEST_F(EditorWalkthrough, OpenCropTurnPaintAndConvertToJpeg)
{
    Defaults::standard().setBool(Utils::saveImgsToPicsKey, true);
    const QString photo = makePortraitCameraPhoto(home, 2400, 1600);
    editor.resize(1100, 760);
    editor.show();
    openImage(editor, photo);
    EXPECT_EQ(shownPixels(), (Size{2400, 1600})) << "shown upright";
    shoot("1_opened");

    typeInto(editor.cropSizeWidthTF(), "1600");
    typeInto(editor.cropSizeHeightTF(), "1200");
    QTest::mouseClick(button("alignCenterBtn"), Qt::LeftButton);
    QTest::mouseClick(button("cropBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPixels() == Size{1600, 1200}; }, 10000));
    shoot("2_cropped");

    QTest::mouseClick(button("rotateRightBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPixels() == Size{1200, 1600}; }, 10000));
    EXPECT_EQ(editor.cropSizeWidthTF()->text() + "x" + editor.cropSizeHeightTF()->text(), "1200x1600");
    shoot("3_turned");

    QTest::mouseClick(editor.cropVisblSwitch(), Qt::LeftButton);
    editor.brushColorWell()->setColor({0.9f, 0.1f, 0.15f, 1});
    editor.colorChanged();
    editor.brushSizeSlider()->setValue(20);
    AKPaintView* canvas = editor.paintView();
    drag(canvas, QPointF(canvas->width() * 0.3, canvas->height() * 0.5), QPointF(canvas->width() * 0.7, canvas->height() * 0.5));
    shoot("4_painted");

    QTest::mouseClick(button("convertBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.compressSinglePopOver()->isShown(); }, 10000));
    editor.compressFactorSlider()->setValue(20);
    QTest::mouseClick(editor.compressSinglePopOver()->contentWidget()->findChild<QAbstractButton*>("convertJpegBtn"),
                      Qt::LeftButton);
    const QString written = Utils::tavrikFolderInsidePictures() + "/walk.jpg";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(written).size() > 0; }, 10000));
    shoot("5_converted");

    const QString kept = QDir::temp().filePath("tavrik_walkthrough_output.jpg");
    QFile::remove(kept);
    ASSERT_TRUE(QFile::copy(written, kept));
    std::fprintf(stderr, "walk-through output: %s\n", qPrintable(kept));
    const vips::VImage output = vips::VImage::new_from_file(written.toUtf8().constData()).autorot();
    EXPECT_EQ(output.width(), 1200);
    EXPECT_EQ(output.height(), 1600);
    const std::vector<double> onStroke = output.getpoint(600, 800);
    EXPECT_GT(onStroke[0], 170) << "the stroke is in the written file";
    EXPECT_LT(onStroke[1], 80);
    const std::vector<double> sky = output.getpoint(600, 100);
    EXPECT_LT(sky[0], 170) << "and only where it was drawn";
}

}  // namespace
