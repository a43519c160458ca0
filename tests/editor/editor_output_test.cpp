// What the editor writes: the output image with the drawing, each conversion with its factor,
// the save into the Pictures output folder and the PDF export.

#include "AKPaintControl.h"
#include "AKPaintView.h"
#include "BatchImages.h"
#include "BitmapEncoding.h"
#include "DecodedByQt.h"
#include "EditorImageFiles.h"
#include "EditorOutput.h"
#include "EditorTransforms.h"
#include "TestHome.h"
#include "Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>

using namespace editorfiles;
using namespace EditorOutput;

namespace {

// Fixture for the output tests. Sources go into `dir`, a QTemporaryDir that is new for each test
// and is deleted with its contents afterwards. Saves without a picked path go to the Pictures
// output folder from Utils, which the folder listings below inspect.
class EditorOutputTest : public FreshHomeTest {
protected:
    // Names resolve inside the temporary directory, so source files never share a folder with
    // outputs that take a free name in the Pictures folder.
    QString path(const QString& name) const { return dir.filePath(name); }
    static QString tavrikFolder() { return Utils::tavrikFolderInsidePictures(); }
    // Reads a whole file. An unreadable or missing file gives an empty array, so later byte
    // searches find nothing and the check fails instead of throwing.
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The level class (0 fastest … 3 smallest) in the zlib header of the first image data chunk.
    static int pngZlibLevelClass(const QString& path)
    {
        const QByteArray bytes = bytesOf(path);
        const qsizetype idat = bytes.indexOf("IDAT");
        // In PNG, the four-byte "IDAT" tag is followed by the zlib CMF byte at offset 4 and the
        // FLG byte at offset 5, and the top two bits of FLG hold the level class. Casting to
        // quint8 keeps the shift unsigned: a FLG of 218 gives 218 >> 6 = 3. Returns -1 when the
        // file has no IDAT.
        return idat < 0 ? -1 : (quint8(bytes[idat + 5]) >> 6);
    }
    // Needs at least three channels. The margins of 20 out of 255 let a stroke pixel count as
    // green after small shifts from blending.
    static bool isGreenStroke(const std::vector<double>& p) { return p[0] < 20 && p[1] > 235 && p[2] < 20; }

    QTemporaryDir dir;
};

} // namespace

TEST_F(EditorOutputTest, AStrokeLandsOnTheSameImagePixelsBeforeAndAfterATurn)
{
    write(ramp(1200, 900), path("ramp.png"));
    const auto image = Image::fromFile(path("ramp.png"));
    QWidget window;
    auto* canvas = new AKPaintView(&window);
    canvas->setGeometry(0, 0, 400, 300);  // the image shown at a third of its size
    AKPaintControl control;
    control.setPaintView(canvas);
    control.awakeFromNib();
    canvas->setPointSize(10);
    // A dot at three quarters across and a quarter down: image pixel (900, 225).
    canvas->paintSession()->addStep(canvas->paintStepFromPoint_toPoint({0.25, -0.25}, {0.25, -0.25}));

    // With an empty snapshot the same shared image object comes back, compared by pointer, not a
    // copy.
    EXPECT_EQ(outputImage(image, {}), image) << "no strokes given: the image as it is";
    // The snapshot is taken at the image's 1200×900 pixels, not the canvas's 400×300, so the
    // stroke is rendered at image resolution.
    const auto drawn = outputImage(image, canvas->snapshotWithSize(image->pixelSize()));
    ASSERT_TRUE(drawn);
    // The dot's centre: 0.75 × 1200 = 900 across and 0.25 × 900 = 225 down.
    EXPECT_TRUE(isGreenStroke(colourAt(*drawn, 900, 225)));
    EXPECT_EQ(rampSourceAt(*drawn, 300, 600), (Pixel{300, 600})) << "the photograph shows elsewhere";

    // The image and the canvas are turned separately and must turn the same way. The canvas
    // geometry is then swapped to 300×400 so that it keeps a third of the 900×1200 result.
    const auto turned = EditorTransforms::rotateImg_by90degreesClockwise(image, true);
    canvas->rotate90Clockwise(true);
    canvas->setGeometry(0, 0, 300, 400);
    const auto turnedDrawn = outputImage(turned, canvas->snapshotWithSize(turned->pixelSize()));
    ASSERT_EQ(turnedDrawn->pixelSize(), (Size{900, 1200}));
    // Clockwise, source pixel (x, y from the top) of a 900-high image lands at (899 − y, x).
    EXPECT_TRUE(isGreenStroke(colourAt(*turnedDrawn, 899 - 225, 900)));
    // Clockwise, turned pixel (225, 299) comes from source (299, 899 − 225) = (299, 674). A
    // counter-clockwise turn would instead take it from (1199 − 299, 225) = (900, 225).
    EXPECT_EQ(rampSourceAt(*turnedDrawn, 225, 299), (Pixel{299, 674})) << "not turned the other way";
}

TEST_F(EditorOutputTest, ADrawingOverASeeThroughImageCoversItAndKeepsItsAlphaElsewhere)
{
    // Clear above the middle, half see-through below it.
    const VImage alpha = (VImage::xyz(1200, 900)[1] < 450).ifthenelse(0, 128).cast(VIPS_FORMAT_UCHAR);
    // The fourth band is alpha. Rows 0–449 have alpha 0 and rows 450–899 have alpha 128.
    write(ramp(1200, 900).bandjoin(alpha), path("seethrough.png"));
    const auto image = Image::fromFile(path("seethrough.png"));
    QWidget window;
    auto* canvas = new AKPaintView(&window);
    canvas->setGeometry(0, 0, 400, 300);
    AKPaintControl control;
    control.setPaintView(canvas);
    control.awakeFromNib();
    canvas->setPointSize(10);
    canvas->paintSession()->addStep(canvas->paintStepFromPoint_toPoint({0.25, -0.25}, {0.25, -0.25}));

    const auto drawn = outputImage(image, canvas->snapshotWithSize(image->pixelSize()));
    ASSERT_TRUE(drawn);
    const std::vector<double> stroke = colourAt(*drawn, 900, 225);
    EXPECT_TRUE(isGreenStroke(stroke));
    // The stroke at (900, 225) lies in the fully clear half, so alpha 255 there shows the stroke's
    // coverage replacing the zero alpha.
    EXPECT_EQ(stroke[3], 255) << "the stroke covers the clear pixels under it";
    EXPECT_EQ(colourAt(*drawn, 300, 225)[3], 0);
    const std::vector<double> below = colourAt(*drawn, 300, 600);
    // Pixel (300, 600) is in the lower half and away from the stroke, so its alpha of 128 passes
    // through unchanged.
    EXPECT_EQ(below[3], 128);
    EXPECT_EQ(rampSourceAt(*drawn, 300, 600), (Pixel{300, 600})) << "the see-through pixels keep their colour";

    // A drawing of another size is left out, never stretched or shifted.
    const auto misfit = outputImage(image, canvas->snapshotWithSize({600, 450}));
    // A 600×450 drawing against a 1200×900 image gives back the same image object.
    EXPECT_EQ(misfit, image);
}

TEST_F(EditorOutputTest, StrokesOverAnOpaquePhotoLookAsTheRenderedDrawingMixedInByItsAlpha)
{
    write(photoLike(1200, 900), path("photo.png"));
    writeTurnedJpeg(path("turned.jpg"), 1200, 900);
    // One source is a plain PNG and the other is a JPEG written by writeTurnedJpeg, which is
    // turned by its orientation tag. So the comparison also covers pixels whose stored layout
    // differs from the one read back.
    for (const QString name : {"photo.png", "turned.jpg"}) {
        SCOPED_TRACE(name.toStdString());
        const auto image = Image::fromFile(path(name));
        ASSERT_TRUE(image);
        const Size size = image->pixelSize();
        QWidget window;
        auto* canvas = new AKPaintView(&window);
        // The canvas stands at a third of the image size, as in the first test; the snapshot below
        // is still taken at full pixel size.
        canvas->setGeometry(0, 0, int(size.width / 3), int(size.height / 3));
        AKPaintControl control;
        control.setPaintView(canvas);
        control.awakeFromNib();
        // Opaque, see-through and soft strokes across the whole photo, and an eraser pass.
        const struct {
            ColorRGBA color;
            float alpha;
            bool eraser;
            Point from, to;
        } strokes[] = {{{0, 1, 0, 1}, 1, false, {-0.45, -0.45}, {0.45, 0.45}},
                       {{0.2f, 0.3f, 1, 0.5f}, 1, false, {-0.45, 0.1}, {0.45, -0.05}},
                       {{1, 0.5f, 0, 1}, 0.4f, false, {-0.3, 0.4}, {0.4, 0.3}},
                       {{0, 0, 0, 1}, 1, true, {-0.1, -0.45}, {0.05, 0.45}}};
        // The fourth, eraser stroke runs nearly top to bottom and crosses the diagonal green
        // stroke, so the result also covers pixels where drawing was removed.
        for (const auto& stroke : strokes) {
            canvas->setBrushColor(stroke.color);
            canvas->setPointAlpha(stroke.alpha);
            canvas->setBrush(AKPaintControl::brushImageWithHardness_eraser_alpha(1, stroke.eraser, stroke.alpha));
            canvas->setEraser(stroke.eraser);
            canvas->setPointSize(12);
            canvas->setBrushPixelStep(1.2f);
            canvas->paintSession()->addStep(canvas->paintStepFromPoint_toPoint(stroke.from, stroke.to));
        }
        // One snapshot feeds both the output and the expected image, so the check tests only how
        // the drawing is mixed in, not how strokes are rendered.
        const AKPaintSnapshot drawing = canvas->snapshotWithSize(size);
        const auto drawn = outputImage(image, drawing);
        // Mixing strokes into an opaque photo must not leave the result with any see-through
        // pixel.
        ASSERT_TRUE(drawn && drawn->firstBitmap()->isOpaque());

        const auto colourOf = [](const VImage& pixels) { return pixels.extract_band(0, VImage::option()->set("n", 3)); };
        const VImage straight = drawing.render()->firstBitmap()->pixels();
        const VImage photo = colourOf(Image::fromFile(path(name))->firstBitmap()->pixels());
        // With blend set, each pixel is a / 255 × drawing + (1 − a / 255) × photo, where a is the
        // drawing's alpha band. For example, a = 128, drawing 0 and photo 200 give 200 × 127 / 255
        // ≈ 99.6.
        const VImage expected =
            straight[3].ifthenelse(colourOf(straight), photo, VImage::option()->set("blend", true));
        const VImage difference = (colourOf(drawn->firstBitmap()->pixels()) - expected).abs();
        // Every colour channel of every pixel must lie within 1 of the reference.
        EXPECT_LE(difference.max(), 1) << "at most a rounding apart";
        // (alpha > 0) is 0 or 255 per pixel, so an average above 2.55 means more than 1% of pixels
        // carry stroke. Without this, an empty drawing would pass the comparison above trivially.
        EXPECT_GT((straight[3] > 0).avg(), 255 * 0.01) << "the strokes must cover a share of the photo";
    }
}

TEST_F(EditorOutputTest, EachConvertTagWritesItsTypeWithTheFactorApplied)
{
    struct Case {
        int tag;
        float slider;
        const char* sourceName;
        unsigned type;
        int pngLevelClass;  // -1: not a PNG
    };
    const Case cases[] = {
        {ConvertToJPEG, 10, "photo.png", BitmapFileType::JPEG, -1},
        {ConvertToJPEG, 80, "photo.png", BitmapFileType::JPEG, -1},
        {ConvertToBMP, 50, "photo.png", BitmapFileType::BMP, -1},
        {ConvertToTIFF, 50, "photo.png", BitmapFileType::TIFF, -1},
        // The rewrite gets slider / 100: level 0 at 0, level 9 at 100.
        {ConvertToPNG, 0, "photo.png", BitmapFileType::PNG, 0},
        {ConvertToPNG, 100, "photo.png", BitmapFileType::PNG, 3},
        // Only an extension of exactly "png" takes the rewrite; the plain encoder uses its default.
        {ConvertToPNG, 0, "photo.PNG", BitmapFileType::PNG, 2},
    };
    // Grain makes the JPEG quality show in the file size.
    const VImage photo = (ramp(1200, 900) + VImage::gaussnoise(1200, 900, VImage::option()->set("sigma", 20)))
                             .cast(VIPS_FORMAT_UCHAR)
                             .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    // Keyed by slider value; only the JPEG cases fill it, at sliders 10 and 80.
    QMap<float, qint64> jpegSizes;
    write(photo, path("grain.png"));
    const auto image = Image::fromFile(path("grain.png"));
    for (const Case& c : cases) {
        // The tag-to-type mapping is checked first, so a wrong mapping stops the case before any
        // file is written.
        ASSERT_EQ(fileTypeForConvertTag(c.tag), c.type);
        const QString source = path(c.sourceName);
        // compressionFactorForSlider maps 0 to 1 and 100 to 0, as checked below. The fifth
        // argument, slider / 100, drives the PNG rewrite level, so slider 0 gives 0.0 and 100
        // gives 1.0.
        const WriteResult result = convertImage(image, source, c.type, compressionFactorForSlider(c.slider),
                                                c.slider / 100, picturesDestinationForConversion(source, c.type));
        ASSERT_TRUE(result.written) << c.tag << " " << c.sourceName;
        const QString dest = result.path;
        EXPECT_EQ(result.title, "Image saved!");
        EXPECT_EQ(Utils::getImageFileTypeFromPath(dest), c.type);
        EXPECT_EQ(probeImageSize(dest), (Size{1200, 900}));
        // zlib level class 0 means level 0 and class 3 means level 9. The upper-case "photo.PNG"
        // skips the rewrite and shows class 2, the default.
        if (c.pngLevelClass >= 0) {
            EXPECT_EQ(pngZlibLevelClass(dest), c.pngLevelClass) << c.slider << " " << c.sourceName;
        }
        if (c.type == BitmapFileType::JPEG)
            jpegSizes[c.slider] = QFileInfo(dest).size();
    }
    // Seven conversions share one folder, so clashing names take numbered suffixes. The three PNGs
    // become "photo.png", "photo 1.png" and "photo 2.png", and the two JPEGs become "photo.jpg"
    // and "photo 1.jpg".
    EXPECT_EQ(QDir(tavrikFolder()).entryList(QDir::Files, QDir::Name),
              (QStringList{"photo 1.jpg", "photo 1.png", "photo 2.png", "photo.bmp", "photo.jpg", "photo.png", "photo.tiff"}))
        << "each conversion takes a free name";
    // Slider 10 against slider 80: the lower slider must give a file more than twice as large.
    EXPECT_GT(jpegSizes[10], 2 * jpegSizes[80]) << "quality 90 against quality 20";
    // The rewrite's own copies are gone: nothing is left in the work folder.
    EXPECT_TRUE(QDir(QFileInfo(Utils::pathForEditedImgToShare("x")).path()).isEmpty());

    // PDF has no bitmap file type in this mapping, and an unknown tag such as 0 gets none either.
    EXPECT_EQ(fileTypeForConvertTag(ConvertToPDF), std::nullopt);
    EXPECT_EQ(fileTypeForConvertTag(0), std::nullopt);
    EXPECT_FLOAT_EQ(compressionFactorForSlider(0), 1.0f);
    EXPECT_FLOAT_EQ(compressionFactorForSlider(100), 0.0f);
}

TEST_F(EditorOutputTest, BmpOfAnyWidthHoldsThePixelsConvertedOrSaved)
{
    // Past 16,000 px wide, BMP rows were written black and reported as saved.
    for (const Size size : {Size{17000, 20}, Size{20000, 10}, Size{1600, 1200}}) {
        // Size holds floating values, so they are converted once for ramp, scaling and the trace
        // text.
        const int width = int(size.width);
        const int height = int(size.height);
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        write(ramp(width, height), path("ramp.png"));
        WriteResult result = convertImage(Image::fromFile(path("ramp.png")), path("ramp.png"), BitmapFileType::BMP, 0.5f,
                                          0.5f, path("converted.bmp"));
        ASSERT_TRUE(result.written);
        // The written bytes are decoded by decodedByQt rather than read back through vips.
        const VImage converted = decodedByQt(bytesOf(path("converted.bmp")));
        // A null vips image here means the bytes could not be decoded at all.
        ASSERT_NE(converted.get_image(), nullptr);
        // A maximum absolute difference of 0 means every pixel matches exactly, including at
        // 17,000 and 20,000 pixels wide.
        EXPECT_EQ((converted - ramp(width, height)).abs().max(), 0);

        // The save of a BMP scaled from one half as wide and twice as high.
        write(ramp(width / 2, height * 2), path("half.bmp"));
        // For the 17000×20 case, the source BMP is 8500×40, stretched to 17000×20.
        const auto scaled = Utils::scaleImage_toSize(Image::fromFile(path("half.bmp")), size);
        ASSERT_TRUE(scaled);
        result = saveInSourceFormat(scaled, path("half.bmp"), path("saved.bmp"));
        ASSERT_TRUE(result.written);
        const VImage saved = decodedByQt(bytesOf(path("saved.bmp")));
        ASSERT_NE(saved.get_image(), nullptr);
        // The scaled bitmap is compared on its first three bands only, matching the three-band
        // decode of the saved BMP.
        EXPECT_EQ((saved - scaled->firstBitmap()->pixels().extract_band(0, VImage::option()->set("n", 3))).abs().max(), 0);
    }
}

TEST_F(EditorOutputTest, AnExifTurnedPhotoConvertsUpright)
{
    // Stored 2400×1600, so the upright picture is 1600×2400, as the size check below expects.
    writeTurnedJpeg(path("turned.jpg"), 2400, 1600);
    const WriteResult result =
        convertImage(Image::fromFile(path("turned.jpg")), path("turned.jpg"), BitmapFileType::PNG, 1, 0.5f, path("out.png"));
    ASSERT_TRUE(result.written);
    const auto written = Image::fromFile(path("out.png"));
    ASSERT_EQ(written->pixelSize(), (Size{1600, 2400}));
    // The tolerance of 8 allows for JPEG loss around the dark top (about 90) and the light bottom
    // (about 230).
    EXPECT_NEAR(colourAt(*written, 800, 10)[0], 90, 8) << "dark on top";
    EXPECT_NEAR(colourAt(*written, 800, 2390)[0], 230, 8);
}

TEST_F(EditorOutputTest, ASaveIntoPicturesMakesTheFolderAndTakesAFreeNameWhileAPickedPathIsReplacedWhole)
{
    write(ramp(1200, 900), path("photo.jpg"));
    const auto turned = EditorTransforms::rotateImg_by90degreesClockwise(Image::fromFile(path("photo.jpg")), true);
    // The destination is computed before its folder exists, and the next assertion shows that
    // computing it creates nothing.
    const Destination dest = picturesDestinationForSave(path("photo.jpg"));
    ASSERT_EQ(dest.path, tavrikFolder() + "/photo.jpg");
    ASSERT_FALSE(QFileInfo::exists(tavrikFolder()));

    // The first save into the Pictures folder creates that folder.
    WriteResult result = saveInSourceFormat(turned, path("photo.jpg"), dest);
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.path, dest.path);
    EXPECT_EQ(result.title, "Image saved!");
    EXPECT_EQ(Utils::getImageFileTypeFromPath(dest.path), BitmapFileType::JPEG) << "the source's own format";
    EXPECT_EQ(probeImageSize(dest.path), (Size{900, 1200}));

    // A file of that name stays; the save takes the next free name and says so.
    QFile::remove(dest.path);
    // A 10×10 file takes the name, so the next save must avoid it.
    write(filled(10, 10, {1, 2, 3}), dest.path);
    const QByteArray other = bytesOf(dest.path);
    result = saveInSourceFormat(turned, path("photo.jpg"), dest);
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.path, tavrikFolder() + "/photo 1.jpg");
    EXPECT_EQ(probeImageSize(result.path), (Size{900, 1200}));
    // The occupying file keeps its exact bytes.
    EXPECT_EQ(bytesOf(dest.path), other);

    // A path picked in the save dialogue, which asked, is replaced whole.
    write(filled(10, 10, {1, 2, 3}), path("picked.jpg"));
    // Given a bare path, the save overwrites the existing picked.jpg, which now measures 900×1200.
    result = saveInSourceFormat(turned, path("photo.jpg"), path("picked.jpg"));
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.path, path("picked.jpg"));
    EXPECT_EQ(probeImageSize(path("picked.jpg")), (Size{900, 1200}));

    // Nothing to encode: nothing new appears.
    EXPECT_FALSE(saveInSourceFormat(nullptr, path("photo.jpg"), dest).written);
    // Empty data, even with a free-name destination, writes nothing.
    EXPECT_FALSE(writeImageData({}, Destination::freeName(tavrikFolder() + "/new.jpg")).written);
    // Hidden files are listed too, so no leftover file, hidden or not, escapes the check; only the
    // two real saves remain.
    EXPECT_EQ(QDir(tavrikFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"photo 1.jpg", "photo.jpg"}));
}

TEST_F(EditorOutputTest, APdfExportWritesOnePageOrNothing)
{
    write(ramp(1200, 900), path("photo.png"));
    const Destination dest = picturesDestinationForPdf(path("photo.png"));
    EXPECT_EQ(dest.path, tavrikFolder() + "/photo.pdf");
    const WriteResult result = exportImageAsPdf(Image::fromFile(path("photo.png")), path("photo.png"), dest);
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.title, "Saved as PDF!");
    // Every PDF file begins with the "%PDF" header.
    EXPECT_TRUE(bytesOf(dest.path).startsWith("%PDF"));

    QFile note(path("note.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not an image");
    note.close();
    // A text file gives no image. The export then reports a failure text and creates no file.
    const WriteResult none = exportImageAsPdf(Image::fromFile(path("note.txt")), path("note.txt"), path("note.pdf"));
    EXPECT_FALSE(none.written);
    EXPECT_FALSE(none.failure.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("note.pdf")));
}

TEST_F(EditorOutputTest, EachSourceIsSavedAndSharedInItsOwnFormatUnderANameThatSaysIt)
{
    const VImage photo = photoLike(1200, 900);
    // Whether HEIF can be written depends on the build, so the HEIC case expects a PNG when it
    // cannot.
    const bool heif = Utils::canWriteFileType(BitmapFileType::HEIF);
    struct Case {
        const char* source;
        const char* storedAs;  // the format the source holds, by a name's extension; empty: its own name's
        const char* written;
        const char* loader;
    };
    const Case cases[] = {
        {"still.gif", "", "still.gif", "gifload"},
        {"photo.webp", "", "photo.webp", "webpload"},
        {"photo.jp2", "", "photo.jp2", "jp2kload"},
        {"photo.j2k", "codestream", "photo.jp2", "jp2kload"},  // starts like a JPEG, but is none
        {"scan.TIF", ".tif", "scan.TIF", "tiffload"},
        {"photo.jpeg", "", "photo.jpeg", "jpegload"},
        {"misnamed.png", ".jpg", "misnamed.jpg", "jpegload"},
        {"photo.heic", "", heif ? "photo.heic" : "photo.png", heif ? "heifload" : "pngload"},
        {"photo.avif", "", "photo.png", "pngload"},  // a format Tavrik does not write
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const QString source = path(c.source);
        // An empty storedAs writes the source under its own name. An extension writes it under
        // name + extension and then renames it, so the content differs from the name. "codestream"
        // writes a boxed JP2 from which a bare codestream is cut out.
        const QString stored = QString(c.storedAs) == "codestream" ? source + ".jp2" : source + c.storedAs;
        write(photo, stored);
        if (QString(c.storedAs) == "codestream") {
            // The codestream is what follows the header of the boxed file's last box.
            const QByteArray boxed = bytesOf(stored);
            QFile bare(source);
            ASSERT_TRUE(bare.open(QIODevice::WriteOnly));
            // Skipping past the four-byte "jp2c" box type leaves the codestream, to the end of the
            // file.
            bare.write(boxed.mid(boxed.indexOf("jp2c") + 4));
        } else if (stored != source) {
            ASSERT_TRUE(QFile::rename(stored, source));
        }
        const auto image = Image::fromFile(source);
        ASSERT_TRUE(image);

        // The destination name follows the content, not the name: misnamed.png holding JPEG data
        // becomes misnamed.jpg, and photo.avif becomes photo.png.
        EXPECT_EQ(picturesDestinationForSave(source).path, tavrikFolder() + "/" + c.written);
        const WriteResult saved = saveInSourceFormat(image, source, picturesDestinationForSave(source));
        ASSERT_TRUE(saved.written);
        const QString dest = saved.path;
        // loaderOf reports which vips loader reads the file, and so the format actually written.
        EXPECT_EQ(loaderOf(dest), c.loader);
        EXPECT_LT(meanDifference(dest, source), 3);

        const WriteResult share = writeShareFile(image, source);
        ASSERT_TRUE(share.written);
        // The share file takes the same corrected name as the save, inside the folder from
        // pathForEditedImgToShare.
        EXPECT_EQ(share.path, Utils::pathForEditedImgToShare(c.written));
        EXPECT_EQ(loaderOf(share.path), c.loader);
    }
    // No factor was chosen: quality 90, whose luminance DC step is 3 (1 at quality 100).
    const QByteArray jpeg = bytesOf(tavrikFolder() + "/photo.jpeg");
    const qsizetype table = jpeg.indexOf("\xFF\xDB");
    ASSERT_GE(table, 0);
    // Per the JPEG standard, the quantisation-table marker is followed by a two-byte length and
    // one precision/id byte, so offset 5 is the table's first entry, the DC step.
    EXPECT_EQ(quint8(jpeg[table + 5]), 3);
}

TEST_F(EditorOutputTest, AWebpWhoseAlphaIsOpaqueEverywhereIsSaved)
{
    const QString source = path("opaque.webp");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes from opaqueAlphaWebp are written verbatim as the source file.
    file.write(batchtest::opaqueAlphaWebp(photoLike(1200, 900)));
    file.close();
    const WriteResult saved = saveInSourceFormat(Image::fromFile(source), source, path("saved.webp"));
    // On failure, the writer's own failure text is printed.
    ASSERT_TRUE(saved.written) << saved.failure.toStdString();
    EXPECT_EQ(loaderOf(saved.path), "webpload");
    EXPECT_LT(meanDifference(saved.path, source), 3);
}

// A grainy photo saved as WebP or HEIC looks at least as good as the same photo saved as JPEG at
// quality 90, at about its size: the HEIC encoder's own 90 is all but lossless, here at 2.4 times
// the JPEG's size (photos from a camera grow more).
TEST_F(EditorOutputTest, WebpAndHeicAreSavedAtTheQualityOfJpeg90)
{
    // Noise is made on one band and repeated on all three, so it varies brightness equally in each
    // channel.
    const VImage grain = VImage::gaussnoise(1200, 900, VImage::option()->set("mean", 0.0)->set("sigma", 6.0));
    const VImage photo = (photoLike(1200, 900) + grain.bandjoin(grain).bandjoin(grain)).cast(VIPS_FORMAT_UCHAR);
    // The image is built from pixels in memory, so every format encodes identical data regardless
    // of how each source file decodes.
    const auto image = std::make_shared<Image>(Size{1200, 900}, std::vector{std::make_shared<Bitmap>(photo, Size{1200, 900})});
    // The peak signal-to-noise ratio of the saved file's brightness, and its size.
    const auto saved = [&](const char* name) {
        write(photo, path(name));
        const QString out = path(QStringLiteral("saved-") + name);
        EXPECT_TRUE(saveInSourceFormat(image, path(name), out).written);
        const VImage back = VImage::new_from_file(out.toUtf8().constData());
        // Both sides become float greyscale before subtracting, so differences can go negative
        // before squaring.
        const double meanSquare = (photo.colourspace(VIPS_INTERPRETATION_B_W).cast(VIPS_FORMAT_FLOAT)
                                   - back.colourspace(VIPS_INTERPRETATION_B_W).cast(VIPS_FORMAT_FLOAT))
                                      .pow(2)
                                      .avg();
        // PSNR is 10 log10(255² / MSE). For example, an MSE of 6.5 gives 10 log10(65025 / 6.5) ≈
        // 40 dB.
        return std::pair{10 * std::log10(255.0 * 255.0 / meanSquare), double(QFileInfo(out).size())};
    };
    const auto [jpegPsnr, jpegBytes] = saved("photo.jpg");
    std::vector<const char*> names{"photo.webp"};
    if (Utils::canWriteFileType(BitmapFileType::HEIF))
        names.push_back("photo.heic");
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const auto [psnr, bytes] = saved(name);
        // Each format must come within 1 dB of the JPEG's PSNR.
        EXPECT_GT(psnr, jpegPsnr - 1);
        // The file may be at most 1.6 times the JPEG's size.
        EXPECT_LT(bytes, 1.6 * jpegBytes);
    }
}

TEST_F(EditorOutputTest, APdfIsMadeWhateverTheSourceAndAJpegPageStaysAJpeg)
{
    const VImage photo = photoLike(1200, 900);
    struct Case {
        const char* source;
        bool jpegPage;
    };
    // Only the JPEG source is expected to carry its page as a DCTDecode stream.
    const Case cases[] = {{"photo.webp", false}, {"still.gif", false}, {"photo.jpg", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const QString source = path(c.source);
        write(photo, source);
        const QString dest = path(QFileInfo(source).completeBaseName() + ".pdf");
        const WriteResult result = exportImageAsPdf(Image::fromFile(source), source, dest);
        ASSERT_TRUE(result.written) << result.failure.toStdString();
        EXPECT_EQ(bytesOf(dest).contains("/DCTDecode"), c.jpegPage);
        EXPECT_EQ(probeImageSize(dest), (Size{1200, 900}));
        EXPECT_LT(meanDifference(dest, source), 3);
    }
    // The share folder from pathForEditedImgToShare must be empty after all exports.
    EXPECT_TRUE(QDir(QFileInfo(Utils::pathForEditedImgToShare("x")).path()).isEmpty()) << "no page file is left";
}
