/*
 * Tests PDF export through PdfExport's single-file and file-list entry points, and the shared page
 * list LRHMPagesManager with its LRHMPageItem entries. Each test builds pictures in a temporary
 * folder and exports them. It then reads the result back with the pdfinfo and pdfimages tools, run
 * through QProcess, and compares pixels with libvips. The fixture routes every logged line into
 * `logged` from SetUp until TearDown, so tests can count and match messages. The page-list tests
 * call the shared manager directly, so they empty it before and after their checks.
 */
#include "Image.h"
#include "LRHMPagesManager.h"
#include "Log.h"
#include "PdfExport.h"
#include "PhotoPixels.h"
#include "PngChunks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vips/vips8>

namespace {

using vips::VImage;

// A picture of w × h pixels saved at the given resolution.
void savePicture(const QString& path, int w, int h, double dpi = 72)
{
    const VImage xy = VImage::xyz(w, h);
    // Each channel is a different function of column and row, so neighbouring pixels differ. A
    // page that is moved, turned or resampled then no longer matches.
    VImage rgb = VImage::bandjoin({xy[0] * 7, xy[1] * 5, (xy[0] + xy[1]) * 3}).cast(VIPS_FORMAT_UCHAR);
    // libvips keeps resolution in pixels per millimetre, hence dpi / 25.4. At 144 dpi, 60 pixels
    // are 30 points, as the first test expects.
    rgb = rgb.copy(VImage::option()->set("xres", dpi / 25.4)->set("yres", dpi / 25.4));
    rgb.write_to_file(path.toUtf8().constData());
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // If the tool cannot start or prints nothing, the output is empty and the callers' comparisons
    // fail instead of throwing.
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// "W x H" in points of every page.
QStringList pageSizes(const QString& pdf)
{
    QStringList sizes;
    // Asking for a page range makes pdfinfo print one "Page N size" line per page. The upper bound
    // of 1000 covers every document these tests write.
    const QString info = run("pdfinfo", {"-f", "1", "-l", "1000", pdf});
    const QRegularExpression page(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    for (auto it = page.globalMatch(info); it.hasNext();) {
        const auto match = it.next();
        // Rounding turns sizes such as 30.0 or 29.99 into whole points, so a page compares as "30
        // x 20".
        sizes.append(QString("%1 x %2").arg(std::round(match.captured(1).toDouble())).arg(std::round(match.captured(2).toDouble())));
    }
    return sizes;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty array, which differs from any real content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PdfTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Every file lives in the fixture's own temporary folder, which is removed with the fixture.
    QString path(const QString& name) const { return dir.filePath(name); }
    std::vector<std::string> logged;
    // The sink is cleared in TearDown so that later logging does not write into a destroyed
    // fixture.
    void SetUp() override { setLogSink([this](const std::string& line) { logged.push_back(line); }); }
    void TearDown() override { setLogSink({}); }
};

} // namespace

TEST_F(PdfTest, OnePagePerImageInFileManagerOrderAtPointSize)
{
    savePicture(path("b.png"), 40, 20);
    savePicture(path("a.jpg"), 60, 40, 144);  // 30 × 20 points
    savePicture(path("img10.tif"), 60, 20);
    savePicture(path("img2.png"), 50, 20);
    savePicture(path("e.PNG"), 70, 20);
    QFile(path("c.txt")).open(QIODevice::WriteOnly);
    QDir().mkdir(path("d.png"));

    // The list mixes pictures with a text file, a folder named like a picture and a missing path.
    // Only the five pictures become pages.
    const QStringList paths{path("b.png"), path("a.jpg"), path("c.txt"), path("img10.tif"), path("img2.png"),
                            path("d.png"), path("e.PNG"), path("gone.png")};
    ASSERT_TRUE(PdfExport::doExportAsPDFarr_toDestPath(paths, path("all.pdf")));
    // Pages follow file-manager order, not list order: a, b, e, then img2 before img10 because the
    // numbers are compared as numbers. Case is ignored, so e.PNG sorts with the lower-case names.
    EXPECT_EQ(pageSizes(path("all.pdf")), (QStringList{"30 x 20", "40 x 20", "70 x 20", "50 x 20", "60 x 20"}));

    // The next export empties the shared list first and holds only its own page.
    ASSERT_TRUE(PdfExport::doExportAsPDF_toDestPath(path("b.png"), path("one.pdf")));
    EXPECT_EQ(pageSizes(path("one.pdf")), QStringList{"40 x 20"});
    // The manager is shared across exports, so its count shows what the last export left in it.
    EXPECT_EQ(LRHMPagesManager::shareImagesManager().pageImageCount(), 1);
}

TEST_F(PdfTest, JpegPagesCarryTheFilesBytesUnchanged)
{
    savePicture(path("photo.jpg"), 64, 48);
    savePicture(path("shot.png"), 32, 16);
    ASSERT_TRUE(PdfExport::doExportAsPDFarr_toDestPath({path("photo.jpg"), path("shot.png")}, path("out.pdf")));
    // With -all, pdfimages writes each image in its stored format, numbered from 000 in page
    // order.
    run("pdfimages", {"-all", path("out.pdf"), path("img")});
    // Matching bytes mean the JPEG stream was embedded as is, without being decoded and
    // re-encoded.
    EXPECT_EQ(readAll(path("img-000.jpg")), readAll(path("photo.jpg")));
    // The PNG page is stored losslessly: the same pixels come back.
    const VImage original = VImage::new_from_file(path("shot.png").toUtf8().constData());
    const VImage extracted = VImage::new_from_file(path("img-001.png").toUtf8().constData());
    // The == operator gives 255 where the pixels agree, so a minimum of 255 means every pixel
    // agrees.
    EXPECT_EQ((original == extracted).min(), 255);
}

bool samePixels(const VImage& a, const VImage& b)
{
    // The width, height and band checks come first, so the pixel comparison only counts between
    // images of the same shape.
    return a.width() == b.width() && a.height() == b.height() && a.bands() == b.bands() && (a == b).min() == 255;
}

TEST_F(PdfTest, PngPagesKeepTheirCompressedPixelsWhenAPdfReadsThemAsStored)
{
    // At 1200 × 900 pixels the compressed data is large, so the 200000-byte cut below falls inside
    // it.
    const VImage photo = photoPixels(1200, 900);
    photo.write_to_file(path("rgb.png").toUtf8().constData());
    photo.colourspace(VIPS_INTERPRETATION_B_W).write_to_file(path("grey.png").toUtf8().constData());
    photo.bandjoin(photo[1]).write_to_file(path("rgba.png").toUtf8().constData());
    photo.write_to_file(path("interlaced.png").toUtf8().constData(), VImage::option()->set("interlace", true));
    photo.write_to_file(path("palette.png").toUtf8().constData(), VImage::option()->set("palette", true));
    (photo.cast(VIPS_FORMAT_USHORT) * 257).cast(VIPS_FORMAT_USHORT).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16))
        .write_to_file(path("deep.png").toUtf8().constData());
    // One colour made transparent by a tRNS chunk, which the PDF image would not know of.
    QList<Chunk> chunks = chunksOf(readAll(path("rgb.png")));
    // The chunk goes in at index 1, straight after the header chunk, where the PNG format wants
    // it: before any image data.
    chunks.insert(1, {"tRNS", QByteArray("\0\x80\0\x80\0\x80", 6)});
    QFile keyed(path("keyed.png"));
    ASSERT_TRUE(keyed.open(QIODevice::WriteOnly) && keyed.write(pngOf(chunks)) > 0);
    keyed.close();
    // Cut inside its image data: no page, rather than a broken one.
    QFile cut(path("cut.png"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly) && cut.write(readAll(path("rgb.png")).left(200000)) > 0);
    cut.close();

    // carried means the PNG's first IDAT data appears in the PDF byte for byte. written means an
    // export is expected to succeed. Only 8-bit RGB and grey without alpha, interlace, palette or
    // tRNS are expected to be carried.
    const struct {
        const char* name;
        bool carried;
        bool written;
    } cases[] = {{"rgb", true, true},         {"grey", true, true},     {"rgba", false, true},
                 {"interlaced", false, true}, {"palette", false, true}, {"deep", false, true},
                 {"keyed", false, true},      {"cut", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString png = path(QString(c.name) + ".png");
        const QString pdf = path(QString(c.name) + ".pdf");
        ASSERT_EQ(PdfExport::doExportAsPDF_toDestPath(png, pdf), c.written);
        if (!c.written)
            continue;
        // Only the first IDAT chunk is looked for: a carried stream holds it as one contiguous
        // run, wherever the PDF splits the data.
        QByteArray firstImageData;
        for (const Chunk& chunk : chunksOf(readAll(png)))
            if (chunk.type == "IDAT" && firstImageData.isEmpty())
                firstImageData = chunk.data;
        const QByteArray document = readAll(pdf);
        EXPECT_EQ(document.contains(firstImageData), c.carried);
        if (c.carried) {
            // A carried page may add under 1000 bytes over the whole PNG, so the pixels cannot
            // have been stored twice.
            EXPECT_LT(document.size(), readAll(png).size() + 1000) << "a page costs more than its image data";
        }

        // The PDF's pixels as a reader decodes them, beside those Tavrik decodes from the file.
        const QString images = path(QString(c.name) + "-img");
        // With -png every image becomes a PNG, and a soft mask, when present, comes out as the
        // next number (-001).
        run("pdfimages", {"-png", pdf, images});
        const VImage shown = VImage::new_from_file((images + "-000.png").toUtf8().constData());
        const VImage decoded = Image::fromFile(png)->firstBitmap()->pixels();
        // The PDF shows colour without alpha, so only the first band of a grey image, or the first
        // three of a colour one, is compared.
        EXPECT_TRUE(samePixels(shown, shown.bands() == 1 ? decoded[0] : decoded.extract_band(0, VImage::option()->set("n", 3))));
        // A mask is only looked for when some decoded alpha is below 255. A fully opaque alpha
        // band needs none.
        if (decoded.bands() == 4 && decoded[3].min() < 255) {
            const VImage mask = VImage::new_from_file((images + "-001.png").toUtf8().constData());
            EXPECT_TRUE(samePixels(mask, decoded[3]));
        }
    }
}

// A colour profile holding nothing but its name: as plain text (version 2) or as the first of a
// list of UTF-16 translations (version 4).
QByteArray profileNamed(const QString& name, bool version4)
{
    // Writes a 32-bit value big-endian, the byte order ICC profiles use.
    const auto u32 = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    QByteArray tag;
    if (version4) {
        QByteArray text;
        // UTF-16 big-endian: the high byte of each character comes first.
        for (const QChar c : name) {
            text += char(c.unicode() >> 8);
            text += char(c.unicode() & 0xff);
        }
        // mluc tag: a reserved word, 1 record, a 12-byte record size, the language and country,
        // the text length in bytes, and an offset of 28. That offset is the 16-byte tag header
        // plus the one 12-byte record.
        tag = "mluc" + u32(0) + u32(1) + u32(12) + "enUS" + u32(quint32(text.size())) + u32(28) + text;
    } else {
        // The version 2 desc tag counts its ASCII text including the terminating zero.
        tag = "desc" + u32(0) + u32(quint32(name.size() + 1)) + name.toLatin1() + '\0';
    }
    // The profile size is 144 header and tag-table bytes plus the tag. The class, colour space and
    // connection space follow the version, and the profile signature sits at offset 36.
    const QByteArray header = (u32(quint32(144 + tag.size())) + u32(0) + u32(version4 ? 0x04200000 : 0x02100000)
                               + "mntrRGB XYZ ").leftJustified(36, '\0')
                              + "acsp";
    // The header is padded to 128 bytes, then comes one tag entry. Its data starts at 144 = 128 +
    // 4 for the count + 12 for the entry.
    return header.leftJustified(128, '\0') + u32(1) + "desc" + u32(144) + u32(quint32(tag.size())) + tag;
}

// Every profile travels with the bytes; one a viewer cannot use leaves the device colours shown.
TEST_F(PdfTest, JpegsKeepTheirBytesWhateverProfileTheyName)
{
    savePicture(path("plain.jpg"), 24, 16);
    const struct {
        const char* profile;
        bool version4;
    } cases[] = {{"sRGB IEC61966-2.1", false}, {"sRGB IEC61966-2.1", true}, {"Wide Gamut RGB", true}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile + std::string(c.version4 ? " v4" : " v2"));
        const QString photo = path(QString("photo%1.jpg").arg(++round));
        // copy() gives a private image, so the profile set below does not change the loaded one.
        VImage tagged = VImage::new_from_file(path("plain.jpg").toUtf8().constData()).copy();
        const QByteArray profile = profileNamed(c.profile, c.version4);
        // The profile is attached as ICC metadata, so the JPEG saver embeds it in the written
        // file.
        vips_image_set_blob_copy(tagged.get_image(), VIPS_META_ICC_NAME, profile.constData(), size_t(profile.size()));
        tagged.write_to_file(photo.toUtf8().constData());

        const QString pdf = path(QString("out%1.pdf").arg(round));
        PdfExport::doExportAsPDF_toDestPath(photo, pdf);
        const QString images = path(QString("img%1").arg(round));
        run("pdfimages", {"-all", pdf, images});
        // Whatever profile the JPEG names, the PDF must hold the file's own bytes.
        EXPECT_EQ(readAll(images + "-000.jpg"), readAll(photo));
    }
}

TEST_F(PdfTest, NoPageOrNoFolderWritesNothingAndLogs)
{
    QFile(path("notes.txt")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(PdfExport::doExportAsPDFarr_toDestPath({path("notes.txt"), path("missing.jpg")}, path("empty.pdf")));
    // A failed export leaves no file behind at all, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(path("empty.pdf")));

    savePicture(path("a.png"), 10, 10);
    const QString unreachable = path("no/folder/out.pdf");
    EXPECT_FALSE(PdfExport::doExportAsPDF_toDestPath(path("a.png"), unreachable));
    // The text file is tried as an image by its content, which fails once.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged.back(), "Failed to save image as PDF to path> " + unreachable.toStdString());
    // Neither failure left a partial or temporary file in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"a.png", "notes.txt"}));
}

TEST_F(PdfTest, APictureWiderThanTheWriterTakesIsRefusedAndLogged)
{
    // One row of 40000 pixels, which the PDF writer does not take.
    savePicture(path("strip.png"), 40000, 1);
    EXPECT_FALSE(PdfExport::doExportAsPDF_toDestPath(path("strip.png"), path("strip.pdf")));
    EXPECT_FALSE(QFileInfo::exists(path("strip.pdf")));
    // Two lines are logged, and the first names the pixel size that was refused.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged.front(), "Making a PDF page failed: a page of 40000x1 pixels is wider or taller than the PDF writer takes");
}

TEST_F(PdfTest, ConcurrentExportsKeepTheirOwnPages)
{
    for (int i = 0; i < 4; ++i)
        savePicture(path(QString("p%1.png").arg(i)), 10 + i, 10);
    // Both threads export through the same shared page list at the same time.
    std::thread first([&] {
        for (int round = 0; round < 5; ++round)
            EXPECT_TRUE(PdfExport::doExportAsPDFarr_toDestPath({path("p0.png"), path("p1.png"), path("p2.png")}, path("three.pdf")));
    });
    for (int round = 0; round < 5; ++round)
        EXPECT_TRUE(PdfExport::doExportAsPDF_toDestPath(path("p3.png"), path("single.pdf")));
    first.join();
    // The list export kept its three pages, and the single export kept only its own 13-pixel-wide
    // page: 13 × 10 points at 72 dpi.
    EXPECT_EQ(pageSizes(path("three.pdf")).size(), 3);
    EXPECT_EQ(pageSizes(path("single.pdf")), QStringList{"13 x 10"});
}

TEST(PageList, IndexesOutsideTheListDoNothing)
{
    LRHMPagesManager& pages = LRHMPagesManager::shareImagesManager();
    // The manager is shared with the export tests, so it is emptied first.
    pages.cleanUpCache();
    pages.addPageItemWith("/tmp/first.png");
    pages.addPageItemWith("/tmp/second.png");
    // Index 2 equals the count and is still refused. Together with the null item and the
    // out-of-range removals, the count stays 2.
    pages.insertPageItem_atIndex(std::make_shared<LRHMPageItem>("/tmp/at-end.png"), 2);
    pages.insertPageItem_atIndex(nullptr, 0);
    pages.removePageItemAt(-1);
    pages.removePageItemAt(2);
    EXPECT_EQ(pages.pageImageCount(), 2);
    EXPECT_FALSE(pages.pageImageAt(-1));
    EXPECT_FALSE(pages.pageImageAt(2));
    EXPECT_FALSE(pages.pageItemAt(2));

    pages.insertPageItem_atIndex(std::make_shared<LRHMPageItem>("/tmp/new.png"), 1);
    // fileName is the base name without its folder or extension.
    EXPECT_EQ(pages.pageItemAt(1)->fileName(), "new");
    const QString identify = pages.pageItemAt(0)->identify();
    EXPECT_TRUE(QRegularExpression("^first_\\d+$").match(identify).hasMatch()) << qPrintable(identify);
    pages.autoReloadPageItemIdentifyAt(0);
    // Reloading appends "_1" to the previous identify.
    EXPECT_EQ(pages.pageItemAt(0)->identify(), identify + "_1");
    pages.cleanUpCache();
    EXPECT_EQ(pages.pageImageCount(), 0);
}

TEST(PageList, ATransformedItemRendersTurned)
{
    QTemporaryDir dir;
    savePicture(dir.filePath("wide.png"), 30, 10);
    LRHMPageItem item(dir.filePath("wide.png"));
    // A quarter turn followed by a 30-point shift moves the turned picture back into positive
    // coordinates. The 30 × 10 picture then becomes 10 × 30 in both pixels and points.
    item.appendCGTransform({0, -1, 1, 0, 0, 0});
    item.appendCGTransform(AffineTransform::translation(0, 30));
    const auto image = item.pageImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize(), (Size{10, 30}));
    EXPECT_EQ(image->size(), (Size{10, 30}));
}
