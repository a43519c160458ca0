// Brush settings and paint steps: the values the brush settings push into the canvas, the brush
// image, and the array forms that undo snapshots are made of.

#include "AKImageAdditions.h"
#include "AKPaintControl.h"
#include "AKPaintSession.h"
#include "AKPaintView.h"

#include "BitmapEncoding.h"
#include "Image.h"
#include "TestHome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds one step whose values catch lossy conversion: a colour part and a start x with many
// decimals, a y just short of -0.5, and a backing height that is not whole. The 10.2 and 1.02 are
// the size and pixel step the control sets for line width 10 in a test below.
AKPaintStep sampleStep()
{
    return {ColorRGBA{0.1f, 0.7f, 0.3333333f, 0.9f}, Point{-0.1234567890123, 0.5}, Point{0.25, -0.49999999999},
            10.2f, 1.0f, true, 0.35f, 1.02f, Size{801, 600.5}};
}

TEST(PaintStep, ArrayFormRoundTripsEveryValueExactly)
{
    const AKPaintStep step = sampleStep();
    // data() gives the flat list that undo snapshots are made of, and its length must equal
    // dataCount.
    const QVariantList data = step.data();
    ASSERT_EQ(data.size(), AKPaintStep::dataCount);
    // Index 0 holds the start point as text, and all thirteen decimals of -0.1234567890123
    // survive, so the text form does not round the double.
    EXPECT_EQ(data[0].toString(), QStringLiteral("{-0.1234567890123, 0.5}"));

    // initWithData gives back something that tests as false on refusal, so success is asserted
    // before any field is read.
    const auto back = AKPaintStep::initWithData(data);
    ASSERT_TRUE(back);
    // Every field is compared exactly rather than within a tolerance, so the text and variant
    // forms must give back the very same values.
    EXPECT_EQ(back->color, step.color);
    EXPECT_EQ(back->start, step.start);
    EXPECT_EQ(back->end, step.end);
    EXPECT_EQ(back->pointSize, step.pointSize);
    EXPECT_EQ(back->hardness, step.hardness);
    EXPECT_EQ(back->eraser, step.eraser);
    EXPECT_EQ(back->alpha, step.alpha);
    EXPECT_EQ(back->brushPixelStep, step.brushPixelStep);
    EXPECT_EQ(back->backingSize, step.backingSize);
}

TEST(PaintStep, AShortArrayIsRefused)
{
    QVariantList data = sampleStep().data();
    // With one entry dropped the list is dataCount - 1 long, and it is refused rather than filled
    // with defaults; an empty list is refused too.
    data.removeLast();
    EXPECT_FALSE(AKPaintStep::initWithData(data));
    EXPECT_FALSE(AKPaintStep::initWithData({}));
}

TEST(PaintSession, ArrayFormKeepsStepOrderAndSkipsBrokenEntries)
{
    AKPaintSession session;
    EXPECT_TRUE(session.dataArray().isEmpty());
    // The second step differs only in its start, which is what tells the two apart after the round
    // trip.
    AKPaintStep second = sampleStep();
    second.start = {0.3, 0.3};
    session.addStep(sampleStep());
    session.addStep(second);

    QVariantList array = session.dataArray();
    ASSERT_EQ(array.size(), 2);
    // A list of three integers put between the two entries is not a valid step. Building from the
    // array skips it and keeps the valid steps in their order, so index 1 is still the second
    // step.
    array.insert(1, QVariant(QVariantList{1, 2, 3}));
    const AKPaintSession copy(array);
    ASSERT_EQ(copy.steps().size(), 2u);
    EXPECT_EQ(copy.steps()[1].start, Point(0.3, 0.3));

    // An empty array clears the steps already held instead of leaving them in place.
    session.setDataArray({});
    EXPECT_TRUE(session.steps().empty());
}

TEST(PaintControl, DefaultsAndLineWidthReachTheCanvas)
{
    AKPaintView canvas;
    // Giving the canvas to the constructor pushes the defaults into it at once. The next test
    // shows that a later connection does not.
    AKPaintControl control(&canvas);
    EXPECT_FALSE(canvas.eraser());
    EXPECT_EQ(canvas.brushColor(), ColorRGBA::opaqueGreen());
    EXPECT_EQ(canvas.pointAlpha(), 1.0f);
    EXPECT_EQ(canvas.hardness(), 1.0f);
    // The pixel step is a tenth of the point size, here 5.1 and 0.51 and after width 10 it is 10.2
    // and 1.02.
    EXPECT_FLOAT_EQ(canvas.pointSize(), 5.1f);
    EXPECT_FLOAT_EQ(canvas.brushPixelStep(), 0.51f);
    EXPECT_FALSE(canvas.brush().isNull());

    control.setLineWidth(10);
    EXPECT_FLOAT_EQ(canvas.pointSize(), 10.2f);
    EXPECT_FLOAT_EQ(canvas.brushPixelStep(), 1.02f);
    // Hardness changes the brush, not the size, until the width is set again.
    control.setHardness(0);
    EXPECT_FLOAT_EQ(canvas.pointSize(), 10.2f);
    control.setLineWidth(10);
    // With hardness 0, the same width 10 now gives 16.2 instead of 10.2.
    EXPECT_FLOAT_EQ(canvas.pointSize(), 16.2f);
}

TEST(PaintControl, ConnectingLaterTakesTheDefaultsOnAwake)
{
    AKPaintControl control;
    AKPaintView canvas;
    // setPaintView alone pushes nothing, so the canvas keeps its own size of 0 until awakeFromNib
    // runs.
    control.setPaintView(&canvas);
    EXPECT_EQ(canvas.pointSize(), 0.0f);
    control.awakeFromNib();
    EXPECT_FLOAT_EQ(canvas.pointSize(), 5.1f);
}

TEST(BrushImage, IsWhiteWithItsShapeInAlphaAndFadesWithTheBrushAlpha)
{
    // With hardness 1, no eraser and alpha 1, the centre is opaque white and the corner fully
    // transparent.
    const QImage brush = AKPaintControl::brushImageWithHardness_eraser_alpha(1, false, 1);
    ASSERT_FALSE(brush.isNull());
    const QPoint centre(brush.width() / 2, brush.height() / 2);
    EXPECT_EQ(brush.pixelColor(centre), QColor(255, 255, 255, 255));
    EXPECT_EQ(brush.pixelColor(0, 0).alpha(), 0);

    // The eraser flag and half alpha keep the image size, so the centre pixel of the first image
    // is also the centre here.
    const QImage faded = AKPaintControl::brushImageWithHardness_eraser_alpha(1, true, 0.5f);
    ASSERT_EQ(faded.size(), brush.size());
    const QRgb fadedCentre = faded.pixel(centre);  // premultiplied
    // Half of 255 is 127.5, and the tolerance of 1 lets it round either way. Red, premultiplied,
    // falls by the same factor as alpha.
    EXPECT_NEAR(qAlpha(fadedCentre), 128, 1);
    EXPECT_NEAR(qRed(fadedCentre), 128, 1);
    EXPECT_EQ(qAlpha(faded.pixel(0, 0)), 0);
}

TEST(ImageAdditions, TheExtensionPicksTheFileType)
{
    // Case does not matter. A name without a dot, such as "png", has no extension and falls back
    // to TIFF, the type ".tif" also gives.
    const std::pair<const char*, unsigned> cases[] = {
        {"a.png", BitmapFileType::PNG}, {"a.GIF", BitmapFileType::GIF},  {"a.jpg", BitmapFileType::JPEG},
        {"a.JPEG", BitmapFileType::JPEG}, {"a.tif", BitmapFileType::TIFF}, {"png", BitmapFileType::TIFF},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(AKImageAdditions::fileTypeForFile(name), type) << name;
}

TEST(ImageAdditions, WritesTheFirstBitmapInTheNamedType)
{
    TestHome home;
    AKPaintView canvas;
    canvas.resize(20, 10);
    const auto snapshot = canvas.snapshotWithSize({20, 10}).render();
    ASSERT_TRUE(snapshot);
    // The upper-case ".PNG" still picks PNG, as the file's signature confirms.
    const QString path = home.filePath("drawing.PNG");
    ASSERT_TRUE(AKImageAdditions::writeToFile(*snapshot, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PNG file begins with the byte 0x89 followed by the letters PNG.
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
    EXPECT_EQ(Image::fromFile(path)->pixelSize(), Size(20, 10));

    // A default Image has no bitmap, so the write fails and no file is left behind.
    EXPECT_FALSE(AKImageAdditions::writeToFile(Image(), home.filePath("none.png")));
    EXPECT_FALSE(QFile::exists(home.filePath("none.png")));
}

}  // namespace
