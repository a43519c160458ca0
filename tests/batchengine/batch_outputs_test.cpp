// What batch resize, crop and convert write, pixel by pixel: colours as the source shows them, 16 bits kept
// where the type holds them, JPEG at quality 90, every format written as what it is or as a
// named PNG, and the images not written listed with their reason.

#include "BatchConvert.h"
#include "BatchCrop.h"
#include "BatchImages.h"
#include "BatchResize.h"
#include "CropAlignment.h"
#include "DecodedByQt.h"
#include "TestHome.h"

#include <QImage>
#include <QtEndian>

using namespace batchtest;
using vips::VImage;

namespace {

// Every geometry test below runs once as a resize and once as a crop.
enum class Operation { Resize, Crop };

// "file name: reason" of each image not written, in list order.
std::string notWritten(const BatchOutcome& outcome)
{
    QStringList lines;
    for (const BatchFailure& failure : outcome.failures)
        lines << QFileInfo(failure.path).fileName() + ": " + failure.reason;
    // The reasons are joined with '|' into one string, so a mismatch prints the whole list and an
    // empty string means every image was written.
    return lines.join('|').toStdString();
}

// Resize to 600 × 450, or the centred 600 × 450 crop, of every path into the folder.
BatchOutcome runOperation(Operation operation, const QStringList& paths, const QString& folder)
{
    QDir().mkpath(folder);
    // The crop frame is 600 × 450 and centred. Resize is given both sides with the proportional
    // switch off, so its output is exactly 600 × 450 whatever the source's aspect.
    if (operation == Operation::Crop)
        return BatchCrop::run(paths, folder, {600, 450, CropAlignCenter});
    return BatchResize::run(paths, folder, {"600", "450", false, false});
}

// The source as it shows on screen in sRGB (profile applied, upright), then the operation done
// the plain way on those pixels.
VImage expectedPixels(Operation operation, const QString& source)
{
    VImage shown = VImage::new_from_file(source.toUtf8().constData());
    // A profile is applied only when one is embedded, and a depth of 16 keeps precision for the
    // 16-bit sources.
    if (shown.get_typeof(VIPS_META_ICC_NAME) != 0)
        shown = shown.icc_transform("srgb", VImage::option()->set("embedded", true)->set("depth", 16));
    // autorot applies the stored orientation, so the sideways 1200 × 1600 file with orientation 8
    // is compared upright as 1600 × 1200.
    shown = shown.autorot();
    if (operation == Operation::Crop)
        return shown.extract_area((shown.width() - 600) / 2, (shown.height() - 450) / 2, 600, 450);
    // The two scales are set separately, so both sides land exactly on 600 × 450; for 1600 × 1200
    // both are 0.375.
    return shown.resize(600.0 / shown.width(), VImage::option()->set("vscale", 450.0 / shown.height()));
}

// Per band: the mean difference (a colour shift) and the mean absolute difference, in 8-bit steps.
struct Difference {
    double shift = 0;
    double spread = 0;
};
// Colour bands only; one for grey.
Difference worstBand(const VImage& a, const VImage& b)
{
    const auto eightBit = [](const VImage& image) {
        // Dividing 16-bit values by 257 maps 65535 onto 255, which puts both images in 8-bit
        // steps.
        return image.format() == VIPS_FORMAT_USHORT ? image.cast(VIPS_FORMAT_DOUBLE) / 257.0 : image.cast(VIPS_FORMAT_DOUBLE);
    };
    // An image with one or two bands is grey, possibly with alpha, so only band 0 is compared;
    // otherwise the first three bands are compared, and alpha is never compared here.
    const int colours = a.bands() <= 2 ? 1 : 3;
    const VImage difference = eightBit(a.extract_band(0, VImage::option()->set("n", colours)))
                              - eightBit(b.extract_band(0, VImage::option()->set("n", colours)));
    Difference worst;
    for (int band = 0; band < colours; ++band) {
        // The shift is the absolute mean of the difference, a uniform tint; the spread is the mean
        // absolute difference, which includes lossy or resampling noise. Each keeps the worst
        // band.
        worst.shift = std::max(worst.shift, std::abs(difference[band].avg()));
        worst.spread = std::max(worst.spread, difference[band].abs().avg());
    }
    return worst;
}

// A saturated photo, so that taking wide-gamut values for sRGB ones shows.
VImage vividPhoto(int width, int height)
{
    // Red and green are raised by a quarter and then cast back to 8 bits.
    return (photoPixels(width, height) * std::vector<double>{1.25, 1.25, 1.0}).cast(VIPS_FORMAT_UCHAR);
}

// The photo's pixels described by a colour profile: converted into it and tagged with it.
VImage tagged(const VImage& pixels, const char* profile)
{
    return pixels.icc_transform(profile, VImage::option()->set("input_profile", "srgb"));
}

// The DC step of the first quantisation table: 1 at quality 100, 3 at quality 90.
int firstQuantisationStep(const QByteArray& jpeg)
{
    // 0xFF 0xDB is the JPEG define-quantisation-table marker; it is followed by two length bytes
    // and one precision-and-table-id byte, so offset 5 holds the table's first step. A marker that
    // is absent or too near the end gives −1.
    const qsizetype marker = jpeg.indexOf("\xFF\xDB");
    return marker < 0 || marker + 5 >= jpeg.size() ? -1 : static_cast<unsigned char>(jpeg[marker + 5]);
}

class BatchOutputsTest : public FreshHomeTest {
protected:
    // Paths are resolved inside the fixture's own home.
    QString file(const QString& relative) const { return home.filePath(relative); }
};

} // namespace

TEST_F(BatchOutputsTest, ColoursStayAsShownAndOnlyAProfileOtherThanSrgbIsConverted)
{
    // 1600 × 1200, the untagged one stored sideways.
    const VImage photo = vividPhoto(1600, 1200);
    struct Case {
        const char* name;
        VImage pixels;
        int orientation;
    };
    const Case cases[] = {
        {"untagged.jpg", photo.rot90(), 8},
        {"srgb.jpg", tagged(photo, "srgb"), 1},
        {"wide.jpg", tagged(photo, "p3"), 1},
        {"wide.png", tagged(photo, "p3"), 1},
    };
    // Taken for sRGB, the wide-gamut pixels are visibly off: the comparison below can tell.
    EXPECT_GT(worstBand(tagged(photo, "p3").copy(), photo).shift, 4);
    for (const Operation operation : {Operation::Resize, Operation::Crop}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (operation == Operation::Crop ? " cropped" : " resized"));
            const QString source = writeImage(file(QString("in/") + c.name), c.pixels, c.orientation);
            const QString folder = file(operation == Operation::Crop ? "crop" : "resize");
            const QStringList written = runOperation(operation, {source}, folder).written;
            // Each output keeps its source's file name and lands in the operation's folder.
            ASSERT_EQ(written, QStringList{folder + "/" + c.name});
            const VImage output = VImage::new_from_file(written[0].toUtf8().constData());
            ASSERT_EQ(output.width(), 600);
            ASSERT_EQ(output.height(), 450);
            const Difference difference = worstBand(output, expectedPixels(operation, source));
            EXPECT_LT(difference.shift, 1.0);
            EXPECT_LT(difference.spread, 3.0);
        }
    }
}

TEST_F(BatchOutputsTest, PngAndTiffKeepSixteenBitsAndJpegIsWrittenAtQuality90)
{
    // 16-bit RGBA with a smooth ramp: a step between neighbouring values an 8-bit file cannot hold.
    const VImage photo = photoPixels(1400, 1000) * 257;
    // Band 0 of xyz is the column, so the ramp runs from 3 to 1399 × 40 + 3 = 55963 in steps of
    // 40. That is less than the 257 of one 8-bit step, so an 8-bit file cannot hold it.
    const VImage ramp = VImage::xyz(1400, 1000)[0] * 40.0 + 3.0;
    // The alpha band is a constant 50000, which only 16 bits can hold exactly.
    const VImage deep = VImage::bandjoin({photo[0], photo[1], ramp, VImage::black(1400, 1000) + 50000})
                            .cast(VIPS_FORMAT_USHORT)
                            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
    const QStringList sources{writeImage(file("in/deep.png"), deep), writeImage(file("in/deep.tif"), deep),
                              writeImage(file("in/photo.jpg"), photoPixels(1400, 1000))};
    for (const Operation operation : {Operation::Resize, Operation::Crop}) {
        SCOPED_TRACE(operation == Operation::Crop ? "crop" : "resize");
        const QStringList written = runOperation(operation, sources, file(operation == Operation::Crop ? "c" : "r")).written;
        ASSERT_EQ(written.size(), 3);
        for (int i = 0; i < 2; ++i) {
            const VImage output = VImage::new_from_file(written[i].toUtf8().constData());
            EXPECT_EQ(output.format(), VIPS_FORMAT_USHORT) << written[i].toStdString();
            EXPECT_EQ(output.bands(), 4) << written[i].toStdString();
            const VImage expected = expectedPixels(operation, sources[i]);
            // A crop copies pixels, so the ramp must match almost exactly; a resize interpolates
            // neighbours, so up to 40 is allowed, the ramp's own step.
            EXPECT_LT((output[2].cast(VIPS_FORMAT_DOUBLE) - expected[2]).abs().avg(), operation == Operation::Crop ? 0.01 : 40)
                << "blue keeps its 16-bit ramp";
            EXPECT_NEAR(output[3].avg(), 50000, 1);
        }
        EXPECT_EQ(firstQuantisationStep(contentOf(written[2])), 3) << "quality 90";
    }
}

TEST_F(BatchOutputsTest, EachFormatIsWrittenAsItselfOrAsANamedPng)
{
    // Smooth, so the GIF's palette is found quickly.
    const VImage xy = VImage::xyz(1200, 900);
    // The x and y coordinates divided by 6 and by 4.5 stay just under 200, with blue fixed at 90;
    // copy_memory renders the image once for all seven writes.
    const VImage photo = VImage::bandjoin({xy[0] / 6, xy[1] / 4.5, VImage::black(1200, 900) + 90}).cast(VIPS_FORMAT_UCHAR).copy_memory();
    const QString svg = writeBytes(file("in/drawing.svg"),
                                   "<svg xmlns='http://www.w3.org/2000/svg' width='1200' height='900'>"
                                   "<rect width='1200' height='900' fill='#2050e0'/></svg>");
    const QStringList sources{writeImage(file("in/photo.webp"), photo), writeImage(file("in/flat.gif"), photo),
                              writeImage(file("in/SHOT.PNG"), photo), writeImage(file("in/scan.tif"), photo), writeImage(file("in/old.bmp"), photo), svg,
                              writeBytes(file("in/misnamed.png"), encoded(photo, ".jpg"))};
    struct Expected {
        const char* name;
        const char* loader;
    };
    const Expected expected[] = {{"photo.webp", "webpload"}, {"flat.gif", "gifload"}, {"SHOT.PNG", "pngload"},
                                 {"scan.tif", "tiffload"},    {"old.bmp", "magickload"}, {"drawing.png", "pngload"},
                                 {"misnamed.jpg", "jpegload"}};
    for (const Operation operation : {Operation::Resize, Operation::Crop}) {
        SCOPED_TRACE(operation == Operation::Crop ? "crop" : "resize");
        const QString folder = file(operation == Operation::Crop ? "c" : "r");
        const QStringList written = runOperation(operation, sources, folder).written;
        // The outputs come back in source order, so written[i] pairs with expected[i].
        ASSERT_EQ(written.size(), int(std::size(expected)));
        for (int i = 0; i < written.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(written[i], folder + "/" + expected[i].name);
            const Decoded output = decode(written[i]);
            EXPECT_EQ(output.loader, expected[i].loader);
            // The 1200 × 900 drawing comes out at 600 × 450 like the raster sources.
            EXPECT_EQ((std::pair{output.width, output.height}), (std::pair{600, 450}));
            const Difference difference = worstBand(VImage::new_from_file(written[i].toUtf8().constData()),
                                                    expectedPixels(operation, sources[i]));
            // A GIF holds 256 colours and WebP is lossy: both stay close, neither shifts.
            EXPECT_LT(difference.shift, 1.5);
            EXPECT_LT(difference.spread, 6.0);
        }
    }
}

TEST_F(BatchOutputsTest, ImagesNotWrittenAreListedWithTheirReason)
{
    // A 20000 × 10 strip at 600 px wide would be 0.3 px high.
    const QStringList paths{writeImage(file("in/strip.png"), photoPixels(20000, 10)),
                            writeImage(file("in/photo.jpg"), photoPixels(1200, 900)),
                            writeBytes(file("in/notes.png"), "Shopping list: bread, milk\n")};
    QDir().mkpath(file("r"));
    BatchResize::Result resized = BatchResize::run(paths, file("r"), {"600", "", false, false});
    // Only the photo is written; the strip fails by size and the text file fails as unreadable.
    EXPECT_EQ(resized.written, QStringList{file("r/photo.jpg")});
    EXPECT_EQ(notWritten(resized),
              "strip.png: resized, it would be under 1 px on a side|notes.png: it could not be read as an image");
    // The hidden files are listed as well, so no partial output of the failed images may remain.
    EXPECT_EQ(QDir(file("r")).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.jpg"});

    const BatchOutcome cropped = runOperation(Operation::Crop, paths, file("c"));
    EXPECT_EQ(cropped.written, QStringList{file("c/photo.jpg")});
    // A strip 10 px high cannot hold a 450 px high frame.
    EXPECT_EQ(notWritten(cropped),
              "strip.png: it is smaller than the crop frame|notes.png: it could not be read as an image");
}

TEST_F(BatchOutputsTest, GreyStaysGreyAtItsDepth)
{
    const VImage grey = photoPixels(1200, 900)[0].copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
    // The alpha ramp runs from 55 at column 0 to about 254.8 at column 1199.
    const VImage greyAlpha = grey.bandjoin((VImage::xyz(1200, 900)[0] * (200.0 / 1200) + 55).cast(VIPS_FORMAT_UCHAR));
    const auto deep = [](const VImage& pixels) {
        // Multiplying by 257 maps 8-bit 255 onto 16-bit 65535.
        return (pixels * 257).cast(VIPS_FORMAT_USHORT).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_GREY16));
    };
    struct Case {
        const char* name;
        VImage pixels;
    };
    const Case cases[] = {{"grey.jpg", grey},           {"grey.png", grey},           {"grey16.png", deep(grey)},
                          {"greyalpha.png", greyAlpha}, {"greyalpha16.png", deep(greyAlpha)}};
    for (const Operation operation : {Operation::Resize, Operation::Crop}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (operation == Operation::Crop ? " cropped" : " resized"));
            const QString source = writeImage(file(QString("in/") + c.name), c.pixels);
            const QString folder = file(operation == Operation::Crop ? "crop" : "resize");
            const QStringList written = runOperation(operation, {source}, folder).written;
            ASSERT_EQ(written, QStringList{folder + "/" + c.name});
            const VImage output = VImage::new_from_file(written[0].toUtf8().constData());
            EXPECT_EQ(output.bands(), c.pixels.bands());
            // Grey stays grey at its depth: the output must keep the source's band count and
            // format.
            EXPECT_EQ(output.format(), c.pixels.format());
            const VImage expected = expectedPixels(operation, source);
            const Difference difference = worstBand(output, expected);
            EXPECT_LT(difference.shift, 1.0);
            EXPECT_LT(difference.spread, 3.0);
            if (c.pixels.bands() == 2) {
                // For 16 bits the alpha tolerance is 257, one 8-bit step, which is the same as the
                // 8-bit tolerance of 1.
                EXPECT_NEAR(output[1].avg(), expected[1].avg(), c.pixels.format() == VIPS_FORMAT_USHORT ? 257 : 1) << "alpha";
            }
        }
    }
}

// Convert keeps grey (with its alpha) and 16 bits per band in PNG and TIFF, the very same pixels;
// JPEG (at its best quality) keeps grey at 8 bits, transparency shown over white. They became
// 8-bit RGB before.
TEST_F(BatchOutputsTest, ConvertKeepsGreyAndSixteenBitsWhereTheTypeHoldsThem)
{
    const VImage grey = photoPixels(1200, 900)[0].copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
    const VImage greyAlpha = grey.bandjoin((VImage::xyz(1200, 900)[0] * (200.0 / 1200) + 55).cast(VIPS_FORMAT_UCHAR));
    const auto deep = [](const VImage& pixels, VipsInterpretation interpretation) {
        // Adding column mod 200 makes the 16-bit values anything but multiples of 257, so a trip
        // through 8 bits would change them and the exact comparison below would fail.
        return (pixels * 257 + VImage::xyz(1200, 900)[0] % 200).cast(VIPS_FORMAT_USHORT)
            .copy(VImage::option()->set("interpretation", interpretation));
    };
    // TIFF sources, so that the PNG output goes through the encoder, not the PNG rewrite.
    const QStringList sources = {writeImage(file("in/grey.jpg"), grey), writeImage(file("in/grey.tif"), grey),
                                 writeImage(file("in/greyalpha.tif"), greyAlpha),
                                 writeImage(file("in/grey16.tif"), deep(grey, VIPS_INTERPRETATION_GREY16)),
                                 writeImage(file("in/greyalpha16.tif"), deep(greyAlpha, VIPS_INTERPRETATION_GREY16)),
                                 writeImage(file("in/rgb16.tif"), deep(photoPixels(1200, 900), VIPS_INTERPRETATION_RGB16))};
    struct Target {
        int tag;
        bool lossless;
    };
    // Tags 1 and 4 are checked as lossless; tag 2 writes JPEG, the ".jpg" output of the colon
    // test.
    for (const Target target : {Target{1, true}, Target{4, true}, Target{2, false}}) {
        const QString folder = file("out" + QString::number(target.tag));
        QDir().mkpath(folder);
        const BatchOutcome outcome = BatchConvert::run(sources, folder, {target.tag, 0});
        ASSERT_EQ(outcome.written.size(), sources.size()) << notWritten(outcome);
        for (int i = 0; i < sources.size(); ++i) {
            SCOPED_TRACE(outcome.written[i].toStdString());
            const VImage source = VImage::new_from_file(sources[i].toUtf8().constData());
            const VImage output = VImage::new_from_file(outcome.written[i].toUtf8().constData());
            if (target.lossless) {
                EXPECT_EQ(output.bands(), source.bands());
                EXPECT_EQ(output.format(), source.format());
                // Casting to int before subtracting keeps negative differences from wrapping.
                EXPECT_EQ((output.cast(VIPS_FORMAT_INT) - source.cast(VIPS_FORMAT_INT)).abs().max(), 0);
                continue;
            }
            const bool greySource = source.bands() <= 2;
            EXPECT_EQ(output.bands(), greySource ? 1 : 3);
            EXPECT_EQ(output.format(), VIPS_FORMAT_UCHAR);
            // 16-bit sources are divided by 257 to get the 8-bit values the JPEG should hold.
            const VImage eightBit = source.format() == VIPS_FORMAT_USHORT ? source / 257 : source;
            const Difference difference =
                worstBand(output, source.bands() % 2 == 0
                                      ? eightBit.flatten(VImage::option()->set("background", 255)->set("max_alpha", 255))
                                      : eightBit);
            EXPECT_LT(difference.shift, 1.0);
            EXPECT_LT(difference.spread, 3.0);
        }
    }
}

TEST_F(BatchOutputsTest, BmpOfAnyWidthHoldsItsPixelsWhenResizedOrConverted)
{
    struct Case {
        int width;
        int height;
        int bands;
    };
    // Past 16,000 px wide, BMP rows were written black and reported as written.
    const Case cases[] = {{17000, 20, 3}, {20000, 10, 3}, {1600, 1200, 4}};
    for (const Case& c : cases) {
        const QString size = QString("%1x%2").arg(c.width).arg(c.height);
        SCOPED_TRACE(size.toStdString());
        // Resized from a BMP half as wide and twice as high.
        const QString bmp = writeImage(file("in/" + size + ".bmp"), photoPixels(c.width / 2, c.height * 2));
        QDir().mkpath(file("r"));
        const BatchResize::Result resized =
            BatchResize::run({bmp}, file("r"), {QString::number(c.width), QString::number(c.height), false, false});
        ASSERT_EQ(resized.written, QStringList{file("r/" + size + ".bmp")}) << notWritten(resized);
        const VImage source = VImage::new_from_file(bmp.toUtf8().constData());
        const VImage expected = source.resize(2, VImage::option()->set("vscale", 0.5));
        // Qt decodes the written BMP, a reader separate from the library that wrote it.
        const VImage output = decodedByQt(contentOf(resized.written[0]));
        ASSERT_NE(output.get_image(), nullptr);
        ASSERT_EQ(output.width(), c.width);
        ASSERT_EQ(output.height(), c.height);
        const Difference difference = worstBand(output, expected);
        EXPECT_LT(difference.shift, 1.0);
        EXPECT_LT(difference.spread, 3.0);

        // Converted from a PNG of that size: the very same pixels.
        const VImage pixels = photoPixels(c.width, c.height, c.bands).copy_memory();
        const QString png = writeImage(file("in/" + size + ".png"), pixels);
        QDir().mkpath(file("c"));
        // Tag 3 writes BMP, as the ".bmp" outputs show.
        const BatchOutcome converted = BatchConvert::run({png}, file("c"), {3, 50});
        ASSERT_EQ(converted.written, QStringList{file("c/" + size + ".bmp")}) << notWritten(converted);
        const VImage back = decodedByQt(contentOf(converted.written[0]));
        ASSERT_NE(back.get_image(), nullptr);
        // Four bands stay four, so a BMP written from a source with alpha keeps its alpha.
        ASSERT_EQ(back.bands(), c.bands);
        EXPECT_EQ((back - pixels).abs().max(), 0);
    }
}

// A BMP keeps plain grey as 8-bit indices into a palette of greys, which Qt reads back as grey
// and the pixel library as its very pixels; grey with alpha stays 32-bit. Grey became 24-bit
// colour before.
TEST_F(BatchOutputsTest, GreyConvertedToBmpStaysGrey)
{
    // At 1201 px an 8-bit BMP row of 1201 bytes is padded to 1204 by the format's 4-byte row
    // alignment, so the exact pixel check also covers the padded rows.
    const VImage grey = photoPixels(1201, 1000)[0].copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
    const VImage greyAlpha = grey.bandjoin((VImage::xyz(1201, 1000)[0] * (200.0 / 1201) + 55).cast(VIPS_FORMAT_UCHAR));
    const QStringList sources = {writeImage(file("in/grey.tif"), grey), writeImage(file("in/greyalpha.tif"), greyAlpha)};
    QDir().mkpath(file("out"));
    const BatchOutcome outcome = BatchConvert::run(sources, file("out"), {3, 50});
    ASSERT_EQ(outcome.written, (QStringList{file("out/grey.bmp"), file("out/greyalpha.bmp")})) << notWritten(outcome);

    const QByteArray bmp = contentOf(outcome.written[0]);
    // Offset 28 is the bits-per-pixel field of the standard BMP header, 14 bytes into the info
    // header that follows the 14-byte file header.
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 8) << "bits per pixel";
    EXPECT_TRUE(QImage::fromData(bmp).isGrayscale());
    // Qt returns grey as three equal bands, so the grey is spread over three bands for the exact
    // comparison.
    const VImage spread = VImage::bandjoin({grey, grey, grey}).cast(VIPS_FORMAT_INT);
    EXPECT_EQ((decodedByQt(bmp) - spread).abs().max(), 0);
    // The library's delegate gives every BMP as colour: here three bands of the very same grey.
    const VImage byLibrary = VImage::new_from_file(outcome.written[0].toUtf8().constData());
    EXPECT_EQ((byLibrary.cast(VIPS_FORMAT_INT) - spread).abs().max(), 0);

    // Grey with alpha is written at 32 bits per pixel.
    EXPECT_EQ(qFromLittleEndian<quint16>(contentOf(outcome.written[1]).constData() + 28), 32) << "bits per pixel";
}

TEST_F(BatchOutputsTest, AnEncoderThatFailsIsNamedWithItsReason)
{
    const QStringList sources{writeImage(file("in/photo.jpg"), photoPixels(1200, 900)),
                              writeUnreadableFiles(file("in"))[2]};
    QDir().mkpath(file("r"));
    // A width of 70000 exceeds JPEG's 65500, so the encoder refuses both files, even the cut one,
    // whose bad rows are never reached.
    const BatchResize::Result resized = BatchResize::run(sources, file("r"), {"70000", "10", false, false});
    EXPECT_TRUE(resized.written.isEmpty());
    // The encoder refuses the size before a row of the cut file is read.
    EXPECT_EQ(notWritten(resized), "photo.jpg: it could not be written as JPEG: Maximum supported image dimension is 65500 "
                                   "pixels|cut.jpg: it could not be written as JPEG: Maximum supported image dimension "
                                   "is 65500 pixels");
    // A file that fails while its rows are encoded is the file's fault.
    EXPECT_EQ(notWritten(BatchResize::run(sources, file("r"), {"600", "450", false, false})),
              "cut.jpg: it could not be read as an image");

    // Several of each, converted side by side in this process: each keeps its own reason, never
    // another image's words nor an empty one.
    QStringList wide;
    QStringList expected;
    for (int i = 0; i < 4; ++i) {
        // Strips and cut copies alternate, so the expected reasons follow the same order as the
        // list.
        wide << writeImage(file(QString("in/strip%1.png").arg(i)), photoPixels(70000, 4));
        expected << QString("strip%1.png: it could not be written as JPEG: Maximum supported image dimension is 65500 pixels").arg(i);
        wide << writeBytes(file(QString("in/cut%1.jpg").arg(i)), contentOf(sources[1]));
        expected << QString("cut%1.jpg: it could not be read as an image").arg(i);
    }
    QDir().mkpath(file("c"));
    // Tag 2 writes JPEG, so every strip fails on width and every cut copy fails on its rows.
    const BatchOutcome converted = BatchConvert::run(wide, file("c"), {2, 50});
    EXPECT_TRUE(converted.written.isEmpty());
    // The reasons must appear in list order, each image's own text.
    EXPECT_EQ(notWritten(converted), expected.join('|').toStdString());
}

TEST_F(BatchOutputsTest, AnAlphaOpaqueEverywhereMayBeLeftOutAndATranslucentOneIsKept)
{
    const VImage photo = photoPixels(1200, 900);
    const VImage shade = photoPixels(1200, 900, 4);  // alpha a ramp from 0 to 255
    // The WebP carries an alpha band that is opaque everywhere; the assertion below confirms it
    // loads with four bands.
    const QString opaqueWebp = writeBytes(file("in/opaque.webp"), opaqueAlphaWebp(photo));
    ASSERT_EQ(VImage::new_from_file(opaqueWebp.toUtf8().constData()).bands(), 4) << "loads with its alpha";
    const QString animated = writeBytes(file("in/animated.gif"), gifWithOpaqueFirstFrame(1200, 900));
    ASSERT_EQ(VImage::new_from_file(animated.toUtf8().constData()).bands(), 4) << "loads with its alpha";
    const QStringList translucent{writeImage(file("in/shade.webp"), shade), writeImage(file("in/shade.png"), shade)};

    struct Case {
        const char* what;
        std::function<BatchOutcome(const QStringList&, const QString&)> run;
    };
    // Widths of 600, 301 and 32 scale by different factors, and the crop takes pixels without
    // scaling.
    const Case cases[] = {
        {"resize 600", [](const QStringList& paths, const QString& out) { return BatchResize::run(paths, out, {"600", "", false, false}); }},
        {"resize 301", [](const QStringList& paths, const QString& out) { return BatchResize::run(paths, out, {"301", "", false, false}); }},
        {"resize 32", [](const QStringList& paths, const QString& out) { return BatchResize::run(paths, out, {"32", "", false, false}); }},
        {"crop", [](const QStringList& paths, const QString& out) { return BatchCrop::run(paths, out, {600, 450, CropAlignCenter}); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = file(QString("out%1").arg(n++));
        QDir().mkpath(out);
        const BatchOutcome outcome = c.run(QStringList{opaqueWebp, animated} + translucent, out);
        // An empty string means all four images were written with no failure listed.
        EXPECT_EQ(notWritten(outcome), "");
        ASSERT_EQ(outcome.written.size(), 4);
        for (int i = 0; i < 2; ++i) {
            const VImage written = VImage::new_from_file(outcome.written[i].toUtf8().constData());
            // A written image with no alpha counts as opaque; one that kept its alpha must have
            // 255 everywhere.
            EXPECT_EQ(written.has_alpha() ? written[written.bands() - 1].min() : 255, 255) << "opaque as its source";
        }
        for (int i = 2; i < 4; ++i) {
            const VImage written = VImage::new_from_file(outcome.written[i].toUtf8().constData());
            ASSERT_TRUE(written.has_alpha()) << outcome.written[i].toStdString();
            // The ramp's middle at least, cropped or scaled.
            EXPECT_LT(written[written.bands() - 1].min(), 64) << "translucent as its source";
            EXPECT_GT(written[written.bands() - 1].max(), 190);
        }
    }
}
