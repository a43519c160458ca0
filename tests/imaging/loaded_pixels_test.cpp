/*
 * Checks that scaling then encoding, screen pictures, PDF export and the decoded bitmap all give
 * the same upright pixels, compared against references libvips builds directly. The fixture sends
 * log lines into `logged`: paths that work must log nothing, and each failure must log exactly one
 * line. `uprightPhoto` and `storedFor` make test files whose tag turns them upright, and
 * `worstDifference` and `meanDifference` measure how far a result strays. Several tests run the
 * external `pdfimages` and `pdftoppm` tools through `run` and read their output files back.
 */
#include "BitmapEncoding.h"
#include "ImagePicture.h"
#include "Log.h"
#include "PdfExport.h"
#include "PngChunks.h"
#include "UtilsRendering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vips/vips8>

// Photo-sized files through every path that reads a loaded image's pixels: turned by their
// orientation tag, colour-tagged, broken or lying about their size.

namespace {

using vips::VImage;

// Smooth, with no symmetry, so any turn, flip or black row shows.
VImage uprightPhoto(int w, int h)
{
    // `xyz` gives a two-band image whose first band is each pixel's x and whose second is its y.
    const VImage xy = VImage::xyz(w, h);
    const VImage x = xy[0], y = xy[1];
    // Red rises from 10 towards 240 left to right and green from 30 towards 230 top to bottom,
    // while blue mixes both. A flip or turn therefore changes at least one band. Tagging the image
    // as sRGB lets savers treat it as such.
    return VImage::bandjoin({x * (230.0 / w) + 10, y * (200.0 / h) + 30, (x * 0.6 + y * 0.4) * (180.0 / h) + 20})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .copy_memory();
}

// The stored pixels that the orientation tag turns upright.
VImage storedFor(const VImage& upright, int orientation)
{
    // Each case undoes the turn or flip its orientation applies when shown. For example, 6 is
    // shown turned clockwise, so the stored pixels are the upright ones turned 270 degrees.
    switch (orientation) {
    case 2: return upright.flip(VIPS_DIRECTION_HORIZONTAL);
    case 3: return upright.rot(VIPS_ANGLE_D180);
    case 4: return upright.flip(VIPS_DIRECTION_VERTICAL);
    case 5: return upright.rot(VIPS_ANGLE_D90).flip(VIPS_DIRECTION_HORIZONTAL);
    case 6: return upright.rot(VIPS_ANGLE_D270);
    case 7: return upright.rot(VIPS_ANGLE_D270).flip(VIPS_DIRECTION_HORIZONTAL);
    case 8: return upright.rot(VIPS_ANGLE_D90);
    default: return upright;
    }
}

VImage colour(const VImage& image)
{
    // Alpha is dropped so a three-band reference can be compared with a four-band bitmap.
    return image.bands() > 3 ? image.extract_band(0, VImage::option()->set("n", 3)) : image;
}

// The largest difference of any band of any pixel; the sizes must match.
double worstDifference(const VImage& a, const VImage& b)
{
    // A size mismatch returns a huge value, so any tolerance check fails instead of the
    // subtraction below going wrong.
    if (a.width() != b.width() || a.height() != b.height())
        return 1e9;
    return (colour(a).cast(VIPS_FORMAT_FLOAT) - colour(b).cast(VIPS_FORMAT_FLOAT)).abs().max();
}

// The mean difference over every band of every pixel: colour conversions round a few pixels far.
double meanDifference(const VImage& a, const VImage& b)
{
    // Callers pass images of equal size; unlike `worstDifference`, this does not check.
    return (colour(a).cast(VIPS_FORMAT_FLOAT) - colour(b).cast(VIPS_FORMAT_FLOAT)).abs().avg();
}

VImage fromBytes(const QByteArray& bytes)
{
    // `copy_memory` renders the decode once into memory the image owns, so later comparisons do
    // not decode again.
    return VImage::new_from_buffer(bytes.constData(), size_t(bytes.size()), "").copy_memory();
}

VImage fromPicture(const QImage& picture)
{
    // `Format_RGBA8888` fixes the byte order as R, G, B, A on every platform, which matches a
    // four-band 8-bit image.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    return VImage::new_from_memory(const_cast<uchar*>(rgba.constBits()), size_t(rgba.sizeInBytes()), rgba.width(),
                                   rgba.height(), 4, VIPS_FORMAT_UCHAR)
        .copy()  // a copy of the memory itself, which dies with `rgba`
        .copy_memory();
}

// `waitForFinished` uses Qt's default 30-second timeout, and only standard output is returned. A
// tool that is missing or fails gives an empty string.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A file that cannot be opened reads as empty, so two missing files compare equal.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LoadedPixelsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::vector<std::string> logged;
    QString path(const QString& name) const { return dir.filePath(name); }
    // `TearDown` removes the sink so no later log line is written into the destroyed vector.
    void SetUp() override { setLogSink([this](const std::string& line) { logged.push_back(line); }); }
    void TearDown() override { setLogSink({}); }

    // A page of the PDF as a viewer shows it, one pixel per point.
    VImage shownPage(const QString& pdf)
    {
        // Loaded into memory so `page.pdf` can be overwritten in the next round while the result
        // is still in use.
        return VImage::new_from_file(pdf.toUtf8().constData()).copy_memory();
    }
};

} // namespace

TEST_F(LoadedPixelsTest, EveryOrientationReadsUprightOnEveryPath)
{
    const VImage upright = uprightPhoto(1280, 1920);
    // The reference for the 640 × 960 scale below: the upright picture halved.
    const VImage halfUpright = upright.resize(0.5, VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3)).copy_memory();
    // The screen picture's reference: 1920 shrunk to 1000 makes the width 1280 × 1000 / 1920 ≈
    // 666.7, hence 667.
    const VImage pictureUpright = upright.resize(1000.0 / 1920, VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3)).copy_memory();
    // JPEG loses a little, and the reference was never compressed.
    const double tolerance = 12;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        VImage stored = storedFor(upright, orientation).copy();
        stored.set(VIPS_META_ORIENTATION, orientation);
        const QString file = path(QString("turned%1.jpg").arg(orientation));
        // The `[Q=95]` suffix passes the quality to the JPEG saver, which keeps the loss within
        // `tolerance`.
        stored.write_to_file((file + "[Q=95]").toUtf8().constData());
        // Again and again: a read out of order fails only now and then.
        for (int round = 0; round < 3; ++round) {
            const std::string where = "orientation " + std::to_string(orientation) + " round " + std::to_string(round);
            // The target is given upright, so the orientation must be applied before scaling for
            // the size to fit.
            const auto scaledImage = Utils::scaleImage_toSize(Image::fromFile(file), {640, 960});
            ASSERT_TRUE(scaledImage) << where;
            for (const unsigned type : {BitmapFileType::JPEG, BitmapFileType::PNG}) {
                const QByteArray bytes = Utils::convertImg_toType_compressedBy(scaledImage, type, 0.95f);
                ASSERT_FALSE(bytes.isEmpty()) << where;
                EXPECT_LT(worstDifference(fromBytes(bytes), halfUpright), tolerance) << where << " type " << type;
            }

            const QImage smallPicture = screenPictureOf(*Image::fromFile(file), 1000);
            ASSERT_EQ(smallPicture.size(), QSize(667, 1000)) << where;
            EXPECT_LT(worstDifference(fromPicture(smallPicture), pictureUpright), tolerance) << where;

            // The page is compared with the full upright picture, so it must be 1280 × 1920
            // points, one point per pixel.
            ASSERT_TRUE(PdfExport::doExportAsPDF_toDestPath(file, path("page.pdf"))) << where;
            EXPECT_LT(worstDifference(shownPage(path("page.pdf")), upright), tolerance) << where;

            const auto loaded = Image::fromFile(file);
            ASSERT_TRUE(loaded) << where;
            EXPECT_EQ(loaded->pixelSize(), (Size{1280, 1920})) << where;
            // 4096 exceeds both sides, so the picture keeps its full 1280 × 1920 size and can be
            // compared pixel for pixel.
            EXPECT_LT(worstDifference(fromPicture(screenPictureOf(*loaded, 4096)), upright), tolerance) << where;
            EXPECT_LT(worstDifference(loaded->firstBitmap()->pixels(), upright), tolerance) << where;
        }
    }
    // None of the 24 rounds may log anything.
    EXPECT_EQ(logged, std::vector<std::string>{});
}

TEST_F(LoadedPixelsTest, UnreadableFilesGiveNothingAndTheReasonOnce)
{
    QFile(path("empty.jpg")).open(QIODevice::WriteOnly);
    QFile text(path("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image at all");
    text.close();
    // A real header claiming 60000 × 60000 pixels over a few bytes of data.
    VipsBlob* blob = uprightPhoto(16, 16).jpegsave_buffer();
    size_t length = 0;
    const void* data = vips_blob_get(blob, &length);
    QByteArray bomb(static_cast<const char*>(data), qsizetype(length));
    vips_area_unref(VIPS_AREA(blob));
    // After the SOF0 marker come a two-byte length and a one-byte precision, so the height starts
    // 5 bytes in and the width 7. 0xEA60 is 60000.
    const qsizetype frame = bomb.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    for (const int at : {5, 7}) {  // height, then width, big-endian
        bomb[frame + at] = char(0xEA);
        bomb[frame + at + 1] = char(0x60);
    }
    QFile out(path("bomb.jpg"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bomb);
    out.close();
    QFile png(path("bomb.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    void* buffer = nullptr;
    size_t size = 0;
    uprightPhoto(16, 16).write_to_buffer(".png", &buffer, &size);
    // `withClaimedSize` rewrites only the header's size and recomputes the checksums, so the
    // claimed size is the only thing wrong.
    png.write(withClaimedSize(QByteArray(static_cast<const char*>(buffer), qsizetype(size)), 100000, 100000));
    // `write_to_buffer` allocates with GLib, so the buffer is freed with `g_free`.
    g_free(buffer);
    png.close();
    for (const char* name : {"empty.jpg", "notes.png", "bomb.jpg", "bomb.png"}) {
        logged.clear();
        EXPECT_FALSE(Image::fromFile(path(name))) << name;
        // Exactly one line per failed load; the two oversized files must give the pixel limit as
        // the reason.
        ASSERT_EQ(logged.size(), 1u) << name;
        if (QByteArray(name).startsWith("bomb")) {
            EXPECT_NE(logged.front().find("pixel limit"), std::string::npos) << logged.front();
        }
    }
    logged.clear();
    EXPECT_FALSE(PdfExport::doExportAsPDF_toDestPath(path("bomb.jpg"), path("bomb.pdf")));
    // A refused export must not leave a partial PDF behind.
    EXPECT_FALSE(QFile::exists(path("bomb.pdf")));
}

TEST_F(LoadedPixelsTest, ATruncatedPhotoFailsWhereItsPixelsAreRead)
{
    uprightPhoto(1600, 1200).write_to_file(path("whole.jpg").toUtf8().constData());
    QFile whole(path("whole.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(path("cut.jpg"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Keeping 60% of the bytes leaves the header whole but cuts off the pixel data.
    cut.write(bytes.left(bytes.size() * 6 / 10));
    cut.close();

    // The header reads fine, so the image loads; its pixels do not.
    const auto loaded = Image::fromFile(path("cut.jpg"));
    ASSERT_TRUE(loaded);
    logged.clear();
    EXPECT_TRUE(screenPictureOf(*loaded, 1000).isNull());
    EXPECT_EQ(logged.size(), 1u);
    logged.clear();
    // Each call loads the file afresh, so each failure is logged by its own path.
    EXPECT_FALSE(Utils::scaleImage_toSize(Image::fromFile(path("cut.jpg")), {800, 600}));
    EXPECT_EQ(logged.size(), 1u);
    logged.clear();
    EXPECT_TRUE(Utils::convertImg_toType_compressedBy(Image::fromFile(path("cut.jpg")), BitmapFileType::PNG, 1).isEmpty());
    EXPECT_EQ(logged.size(), 1u);
    // Its bytes are not carried into a PDF as a page either.
    EXPECT_FALSE(PdfExport::doExportAsPDF_toDestPath(path("cut.jpg"), path("cut.pdf")));

    // A TIFF read from its bytes as they come in ends where they do, without waiting for more.
    uprightPhoto(1600, 1200).write_to_file(path("whole.tif[compression=deflate]").toUtf8().constData());
    QFile wholeTiff(path("whole.tif"));
    ASSERT_TRUE(wholeTiff.open(QIODevice::ReadOnly));
    QFile cutTiff(path("cut.tif"));
    ASSERT_TRUE(cutTiff.open(QIODevice::WriteOnly));
    cutTiff.write(wholeTiff.readAll().left(wholeTiff.size() * 6 / 10));
    cutTiff.close();
    logged.clear();
    // If the reader waited for more bytes, this call would hang instead of failing.
    EXPECT_FALSE(Utils::scaleImage_toSize(Image::fromFile(path("cut.tif")), {800, 600}));
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(LoadedPixelsTest, TurnedAndWideGamutJpegsKeepTheirBytesAndShowUprightInTheirColours)
{
    const VImage srgb = uprightPhoto(1200, 1000);
    // The P3 conversion must really move the colours, or the wide-gamut cases would prove nothing.
    ASSERT_GT(meanDifference(srgb.icc_transform("p3", VImage::option()->set("input_profile", "srgb")), srgb), 5);
    const struct {
        const char* name;
        const char* profile;  // the colours stored, nothing for untagged sRGB
        int orientation;
    } cases[] = {{"tagged.jpg", "srgb", 1}, {"wide.jpg", "p3", 1},   {"turned3.jpg", nullptr, 3},
                 {"turned6.jpg", nullptr, 6}, {"turned8.jpg", nullptr, 8}, {"wide turned6.jpg", "p3", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VImage stored = storedFor(srgb, c.orientation);
        if (c.profile)
            stored = stored.icc_transform(c.profile, VImage::option()->set("input_profile", "srgb"));
        // `copy` gives an image of its own, so setting the orientation does not touch the shared
        // one.
        stored = stored.copy();
        if (c.orientation != 1)
            stored.set(VIPS_META_ORIENTATION, c.orientation);
        const QString file = path(c.name);
        stored.write_to_file((file + "[Q=95]").toUtf8().constData());

        ASSERT_TRUE(PdfExport::doExportAsPDF_toDestPath(file, path("page.pdf")));
        // `-all` writes each image in its own format, and the first JPEG is named
        // "carried-000.jpg".
        run("pdfimages", {"-all", path("page.pdf"), path("carried")});
        EXPECT_EQ(readAll(path("carried-000.jpg")), readAll(file)) << "the JPEG's own bytes";
        // Carrying the JPEG unchanged keeps the PDF within 10% of the file's size.
        EXPECT_LE(QFileInfo(path("page.pdf")).size(), QFileInfo(file).size() * 1.1);
        const VImage shown = shownPage(path("page.pdf"));
        // The page must come out in sRGB and upright, so any embedded profile and the orientation
        // tag have to be honoured.
        EXPECT_LT(meanDifference(shown, srgb), 1.5);
        // JPEG loses a little, and colour conversions round a few pixels far.
        EXPECT_LT(worstDifference(shown, srgb), 24);
    }
}

TEST_F(LoadedPixelsTest, APdfIsSpooledBesideItsDestination)
{
    uprightPhoto(1000, 1000).write_to_file(path("photo.png").toUtf8().constData());
    // No temporary folder to spool into: only the destination's own folder is used.
    const QByteArray temp = qgetenv("TMPDIR");
    // TMPDIR is restored at once, and the folder listing then proves that no spooled file was left
    // beside the result.
    qputenv("TMPDIR", path("no/such/folder").toUtf8());
    const bool written = PdfExport::doExportAsPDF_toDestPath(path("photo.png"), path("photo.pdf"));
    qputenv("TMPDIR", temp);
    EXPECT_TRUE(written);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"photo.pdf", "photo.png"}));
}

TEST_F(LoadedPixelsTest, ScalingWhileDecodingMatchesScalingTheWholeDecode)
{
    // Gradients with hard-edged blocks, so both smooth areas and edges are compared.
    const VImage base = uprightPhoto(2400, 1600);
    const auto block = [](int w, int h, std::vector<double> rgb) {
        return VImage::black(w, h).new_from_image(rgb).cast(VIPS_FORMAT_UCHAR);
    };
    const VImage photo = base.insert(block(500, 400, {250, 40, 40}), 300, 200)
                             .insert(block(600, 500, {20, 220, 60}), 1500, 900)
                             .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
                             .copy_memory();
    // Alpha rises from 55 at the left towards 255 at the right, so every level of transparency is
    // scaled.
    const VImage alpha = (VImage::xyz(2400, 1600)[0] * (200.0 / 2400) + 55).cast(VIPS_FORMAT_UCHAR);
    VImage turned = storedFor(photo, 6).copy();
    turned.set(VIPS_META_ORIENTATION, 6);
    struct Case {
        const char* name;
        VImage stored;
    };
    // The bracketed options go to the saver; `section` strips them to get the real file name.
    const Case cases[] = {{"photo.jpg[Q=95]", photo},
                          {"photo.webp[Q=95]", photo},
                          {"photo.tif[compression=deflate,tile]", photo},
                          {"photo.png", photo.bandjoin(alpha)},
                          {"turned.jpg[Q=95]", turned}};
    for (const Case& c : cases) {
        const QString file = path(QString::fromLatin1(c.name).section('[', 0, 0));
        c.stored.write_to_file(path(c.name).toUtf8().constData());
        // The whole file decoded upright and scaled premultiplied, as the library does it alone.
        VImage whole = VImage::new_from_file(file.toUtf8().constData()).autorot();
        for (const Size target : {Size{500, 333}, Size{1200, 800}, Size{701, 450}}) {
            // Scaling premultiplied keeps the colour of nearly transparent pixels from bleeding
            // into their neighbours; alpha is divided out again afterwards.
            VImage reference = whole.bands() == 4 ? whole.premultiply() : whole;
            // Each axis is scaled on its own: to 701 × 450 from 2400 × 1600 that is 701 / 2400
            // across and 450 / 1600 = 0.28125 down.
            reference = reference.resize(target.width / whole.width(), VImage::option()
                                                                           ->set("vscale", target.height / whole.height())
                                                                           ->set("kernel", VIPS_KERNEL_LANCZOS3));
            if (whole.bands() == 4)
                reference = reference.unpremultiply();
            const std::string where = std::string(c.name) + " to " + std::to_string(int(target.width));
            const auto scaled = Utils::scaleImage_toSize(Image::fromFile(file), target);
            ASSERT_TRUE(scaled) << where;
            const VImage& pixels = scaled->firstBitmap()->pixels();
            ASSERT_EQ(pixels.width(), int(target.width)) << where;
            ASSERT_EQ(pixels.height(), int(target.height)) << where;
            EXPECT_LT(meanDifference(pixels, reference), 1.5) << where;
            // Decoders that scale as they go treat hard edges a little differently.
            EXPECT_LT(worstDifference(pixels, reference), 64) << where;
            if (whole.bands() == 4) {
                // `colour` drops alpha, so alpha is compared here on its own.
                EXPECT_LT((pixels[3].cast(VIPS_FORMAT_FLOAT) - reference[3]).abs().max(), 2) << where;
            }
        }
    }
    EXPECT_EQ(logged, std::vector<std::string>{});
}

TEST_F(LoadedPixelsTest, AJpegCarriedIntoAPdfFillsItsPage)
{
    uprightPhoto(1200, 1600).write_to_file(path("photo.jpg").toUtf8().constData());
    ASSERT_TRUE(PdfExport::doExportAsPDF_toDestPath(path("photo.jpg"), path("photo.pdf")));
    // An image listed with " jpeg " encoding shows the file was carried into the PDF rather than
    // decoded and re-encoded.
    ASSERT_TRUE(run("pdfimages", {"-list", path("photo.pdf")}).contains(" jpeg "));
    // Drawn at 9 dpi, the 1200 × 1600-point page is 150 × 200 pixels.
    run("pdftoppm", {"-r", "9", "-png", "-singlefile", path("photo.pdf"), path("shown")});
    const VImage shown = VImage::new_from_file(path("shown.png").toUtf8().constData());
    // 0.125 takes 1200 × 1600 to the 150 × 200 that `pdftoppm` draws, and a linear kernel comes
    // close to the renderer's own shrinking.
    const VImage expected = uprightPhoto(1200, 1600).resize(0.125, VImage::option()->set("kernel", VIPS_KERNEL_LINEAR));
    EXPECT_LT(meanDifference(shown, expected), 3);
}
