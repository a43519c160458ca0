// A picture of the one-by-one editing sheet over the batch window, on a photograph stored
// sideways, with a stroke drawn. The screen is saved for a person to look at; the test checks
// that the photo reached the sheet's image area upright and the stroke lies over it.

#include "OneByOneFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

using namespace batchtest;

TEST_F(OneByOneSheetTest, TheSheetOverTheBatchWindowShowsThePhotoUpright)
{
    const QStringList list = {writeImage(file("photos/harbour.jpg"), photoPixels(4000, 3000), 6),
                              writeImage(file("photos/market.jpg"), photoPixels(3000, 2000))};
    window->resize(640, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    open(list, "1500", "1000");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet->sheetWindow()));
    QTest::qWait(300);
    EXPECT_EQ(shownSize(), (Size{3000, 4000}));
    const Rect shown = sheet->getImgRectInsideImgView();
    EXPECT_GT(shown.height(), shown.width()) << "the sideways photo stands upright";
    drawAcrossTheMiddle();
    ASSERT_TRUE(sheet->paintView()->hasDrawings());
    QTest::qWait(300);

    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QString shot = QDir::temp().filePath("tavrik_onebyone_sheet.png");
    ASSERT_TRUE(screen.save(shot));
    std::fprintf(stderr, "one-by-one sheet screenshot: %s\n", qPrintable(shot));

    // The photo's gradient is on screen: the image area's middle column is not one flat colour.
    const ImageView* view = sheet->imgToRotateOrCrop();
    const QPoint top = view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2 - int(shown.height() / 3)));
    const QPoint bottom = view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2 + int(shown.height() / 3)));
    EXPECT_NE(screen.pixelColor(top), screen.pixelColor(bottom));

    // The red stroke across the middle of the canvas, and the photo beside it.
    const AKPaintView* canvas = sheet->paintView();
    const QColor onStroke = screen.pixelColor(canvas->mapToGlobal(QPoint(canvas->width() / 2, canvas->height() / 2)));
    EXPECT_GT(onStroke.red(), 200);
    EXPECT_LT(onStroke.green(), 60);
    const QColor offStroke = screen.pixelColor(canvas->mapToGlobal(QPoint(canvas->width() / 2, canvas->height() / 4)));
    EXPECT_LT(offStroke.red(), 200);
}
