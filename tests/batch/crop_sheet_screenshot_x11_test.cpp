// A picture of the crop sheet over the batch window with a turned photo, as a user sees it. The
// grab is saved for a person to look at; the test checks that the photo and the frame are drawn.

#include "BatchFixture.h"
#include "CropOneByOnePanel.h"
#include "CropView.h"
#include "ImageView.h"

#include <QScreen>
#include <cstdio>

using namespace batchtest;

TEST_F(BatchWindowTest, CropSheetOverTheBatchWindowWithAPhoto)
{
    const QStringList paths{writeImage(file("photos/harbour.jpg"), photoPixels(3000, 2000), 6),
                            writeImage(file("photos/garden.png"), photoPixels(2000, 1500))};
    window->setImgsToResConvrt(paths);
    window->cropFrameAllignmentPopBtn()->addItems({"Center", "Bottom left", "Bottom right", "Top left", "Top right"});
    window->resize(640, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    setSwitch(window->cropPreviewSwitch(), true);
    window->cropWidthTxtFld()->setText("1200");
    window->cropHightTxtFld()->setText("900");
    QTest::mouseClick(window->startCropBtn(), Qt::LeftButton);
    CropOneByOnePanel* sheet = window->cropOnebyOnePanel();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    sheet->cropFrameWithAlignment(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->imgToRotateOrCrop()->picture().isNull(); }, 10000));
    QTest::qWait(300);

    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString shot = QDir::temp().filePath("tavrik_crop_sheet.png");
    ASSERT_TRUE(screen.save(shot));
    std::fprintf(stderr, "crop sheet screenshot: %s\n", qPrintable(shot));

    // The photo fills the image area in its upright shape, the frame lies inside it.
    const QImage view = sheet->imgToRotateOrCrop()->grab().toImage();
    const QRect drawn = view.rect().adjusted(view.width() / 2 - 5, view.height() / 2 - 5, -view.width() / 2 + 5,
                                             -view.height() / 2 + 5);
    EXPECT_NE(view.pixel(drawn.topLeft()), view.pixel(0, 0)) << "the photo is drawn in the middle";
    EXPECT_EQ(sheet->getcropImgSizeDimensions(), "1200x900");
    EXPECT_TRUE(sheet->imgCropView()->isVisible());
}
