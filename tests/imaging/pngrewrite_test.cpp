#include "PhotoPixels.h"
#include "PngChunks.h"
#include "UtilsPngRewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <vips/vips8>

namespace {

using vips::VImage;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray photoPng(const char* options = "")
{
    const VImage xy = VImage::xyz(120, 80);
    const VImage rgb = VImage::bandjoin({xy[0] * 2, xy[1] * 3, (xy[0] * xy[1]) % 251}).cast(VIPS_FORMAT_UCHAR);
    void* buffer = nullptr;
    size_t size = 0;
    rgb.write_to_buffer((std::string(".png") + options).c_str(), &buffer, &size);
    QByteArray png(static_cast<const char*>(buffer), qsizetype(size));
    g_free(buffer);
    return png;
}

// FLEVEL of the zlib stream in the first image data chunk: 0 for levels 0-1, 1 for 2-5, 2 for 6, 3 for 7-9.
int zlibLevelClass(const QByteArray& png)
{
    for (const Chunk& chunk : chunksOf(png))
        if (chunk.type == "IDAT")
            return quint8(chunk.data[1]) >> 6;
    return -1;
}

// The bytes of compressed pixels: the data of every IDAT chunk.
qsizetype imageDataSize(const QByteArray& png)
{
    qsizetype size = 0;
    for (const Chunk& chunk : chunksOf(png))
        if (chunk.type == "IDAT")
            size += chunk.data.size();
    return size;
}

QStringList chunkTypes(const QByteArray& png)
{
    QStringList types;
    for (const Chunk& chunk : chunksOf(png))
        types.append(QString::fromLatin1(chunk.type));
    return types;
}

class PngRewriteTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(name); }
};

} // namespace

TEST(PngRewriteLevel, FactorMapsToZlibLevel)
{
    const std::pair<float, int> cases[] = {{1.0f, 9}, {0.5f, 4}, {0.99f, 8}, {0.1f, 0}, {-0.2f, 0},
                                           {100.0f, 9}, {0.0f, 0}, {NAN, 9}, {1.0f / 9.0f, 1}};
    for (const auto& [factor, level] : cases)
        EXPECT_EQ(Utils::zlibLevelForCompressionFactor(factor), level) << factor;
}

TEST_F(PngRewriteTest, WritesTheChosenLevelAndTheSamePixels)
{
    writeAll(path("in.png"), photoPng());
    const VImage original = VImage::new_from_file(path("in.png").toUtf8().constData());
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.5f, 1}, {1.0f, 3}};
    for (const auto& [factor, levelClass] : cases) {
        ASSERT_TRUE(Utils::changePngCompression_destination_comprFactor(path("in.png"), path("out.png"), factor));
        const QByteArray out = readAll(path("out.png"));
        EXPECT_EQ(zlibLevelClass(out), levelClass) << factor;
        const VImage back = VImage::new_from_buffer(out.constData(), out.size(), "");
        EXPECT_EQ((back == original).min(), 255) << factor;
    }
}

TEST_F(PngRewriteTest, KeepsChunksSafeToCopyOnTheirSideOfTheImageData)
{
    QList<Chunk> chunks = chunksOf(photoPng());
    const qsizetype firstData = std::find_if(chunks.begin(), chunks.end(), [](const Chunk& c) { return c.type == "IDAT"; }) - chunks.begin();
    chunks.insert(firstData, {"tEXt", QByteArray("Comment\0before", 14)});
    chunks.insert(firstData, {"tvRk", "private bytes"});
    // Unknown and unsafe to copy (upper-case last letter): it may describe the old image data.
    chunks.insert(firstData, {"tvRK", "tied to the data"});
    chunks.insert(chunks.size() - 1, {"tEXt", QByteArray("Comment\0after", 13)});
    writeAll(path("in.png"), pngOf(chunks));

    ASSERT_TRUE(Utils::changePngCompression_destination_comprFactor(path("in.png"), path("out.png"), 1.0f));
    const QByteArray out = readAll(path("out.png"));
    const QStringList types = chunkTypes(out);
    const qsizetype data = types.indexOf("IDAT");
    EXPECT_GE(types.indexOf("tvRk"), 0);
    EXPECT_LT(types.indexOf("tvRk"), data);
    EXPECT_LT(types.indexOf("tEXt"), data);
    EXPECT_GT(types.lastIndexOf("tEXt"), types.lastIndexOf("IDAT"));
    EXPECT_TRUE(out.contains(QByteArray("Comment\0after", 13)));
    EXPECT_TRUE(out.contains("private bytes"));
    EXPECT_FALSE(types.contains("tvRK"));
    EXPECT_FALSE(out.contains("tied to the data"));
}

TEST_F(PngRewriteTest, KeepsInterlaceAndPalette)
{
    writeAll(path("in.png"), photoPng("[interlace,palette]"));
    ASSERT_TRUE(Utils::changePngCompression_destination_comprFactor(path("in.png"), path("out.png"), 0.3f));
    const QByteArray out = readAll(path("out.png"));
    const QByteArray header = chunksOf(out).first().data;
    EXPECT_EQ(int(header[9]), 3);   // palette colour type
    EXPECT_EQ(int(header[12]), 1);  // Adam7
    EXPECT_TRUE(chunkTypes(out).contains("PLTE"));
    const VImage before = VImage::new_from_file(path("in.png").toUtf8().constData());
    const VImage after = VImage::new_from_buffer(out.constData(), out.size(), "");
    EXPECT_EQ((before == after).min(), 255);
}

TEST_F(PngRewriteTest, RewritesAFileInPlace)
{
    writeAll(path("in.png"), photoPng());
    ASSERT_TRUE(Utils::changePngCompression_destination_comprFactor(path("in.png"), path("in.png"), 0.0f));
    const QByteArray out = readAll(path("in.png"));
    EXPECT_EQ(zlibLevelClass(out), 0);
    EXPECT_EQ(VImage::new_from_buffer(out.constData(), out.size(), "").width(), 120);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"in.png"});  // no temporary left behind
}

TEST_F(PngRewriteTest, FailuresLeaveEveryFileAsItWas)
{
    const QByteArray png = photoPng();
    QByteArray truncated = png.left(png.indexOf("IDAT") + 60);
    writeAll(path("truncated.png"), truncated);
    // A photo whose rows are compressed in several pieces while it is read: it breaks off, or
    // turns to noise, halfway through, when the first pieces are done or in work.
    void* buffer = nullptr;
    size_t size = 0;
    photoPixels(2000, 1500).write_to_buffer(".png", &buffer, &size);
    const QByteArray photo(static_cast<const char*>(buffer), qsizetype(size));
    g_free(buffer);
    writeAll(path("half.png"), photo.left(photo.size() / 2));
    QByteArray garbled = photo;
    for (qsizetype i = photo.size() / 2; i < photo.size() / 2 + 64; ++i)
        garbled[i] = char(garbled[i] ^ 0x5a);
    writeAll(path("garbled.png"), garbled);
    writeAll(path("photo.jpg"), QByteArray("\xFF\xD8\xFF\xE0 not a png at all", 22));
    writeAll(path("short.png"), QByteArray("\x89PNG\r\n\x1a", 7));
    writeAll(path("good.png"), png);
    writeAll(path("existing.png"), "keep me");
    // A header claiming 100000 × 100000 pixels over a few bytes of data.
    writeAll(path("bomb.png"), withClaimedSize(png, 100000, 100000));

    struct Case {
        QString source, destination;
    };
    const Case cases[] = {{path("photo.jpg"), path("new.png")},
                          {path("short.png"), path("new.png")},
                          {path("missing.png"), path("new.png")},
                          {path("good.png"), path("no/such/folder/out.png")},
                          {path("truncated.png"), path("existing.png")},
                          {path("truncated.png"), path("truncated.png")},
                          {path("half.png"), path("existing.png")},
                          {path("garbled.png"), path("new.png")},
                          {path("bomb.png"), path("new.png")}};
    for (const Case& c : cases)
        EXPECT_FALSE(Utils::changePngCompression_destination_comprFactor(c.source, c.destination, 0.5f)) << qPrintable(c.source);

    EXPECT_FALSE(QFileInfo::exists(path("new.png")));
    EXPECT_EQ(readAll(path("existing.png")), "keep me");
    EXPECT_EQ(readAll(path("truncated.png")), truncated);
    EXPECT_EQ(readAll(path("good.png")), png);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 8);
}

// The row filters are chosen per piece of rows: never worse than every row choosing its own
// (the encoding library's habit, as `vips pngsave --filter all` writes), far better on a
// screenshot, where no filter at all wins, and better still on a screenshot with a photo in
// it. Nor worse than no filter at all, but for the joins of the pieces: they cost a few bytes,
// up to a hundredth on a small screenshot.
TEST_F(PngRewriteTest, ChosenRowFiltersNeverCompressWorseThanEachRowChoosing)
{
    const VImage photo = photoPixels(1200, 900);
    const struct {
        const char* name;
        VImage pixels;
        double mostOfHabit;  // the largest share of the habit's size allowed
        double mostOfNone;   // and of no filter's
    } cases[] = {{"photo", photo, 1.001, 1.01},
                 {"grey", photo.colourspace(VIPS_INTERPRETATION_B_W), 1.001, 1.01},
                 {"deep", (photo.cast(VIPS_FORMAT_USHORT) * 257).cast(VIPS_FORMAT_USHORT).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16)), 1.001, 1.01},
                 {"screenshot", screenshotPixels(), 0.9, 1.01},
                 // About 0.98 at level 1 and 0.96 at 9: the bound leaves room for the grain's draw.
                 {"screenshot with a photo", screenshotPixels().insert(photo.crop(0, 0, 700, 500), 400, 200), 0.99, 1.0}};
    for (const auto& c : cases) {
        const QString in = path("in.png");
        c.pixels.write_to_file(in.toUtf8().constData(), VImage::option()->set("compression", 1));
        for (const int level : {1, 6, 9}) {
            SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level));
            ASSERT_TRUE(Utils::changePngCompression_destination_comprFactor(in, path("out.png"), (level + 0.5f) / 9));
            const QByteArray out = readAll(path("out.png"));
            c.pixels.write_to_file(path("habit.png").toUtf8().constData(),
                                   VImage::option()->set("compression", level)->set("filter", VIPS_FOREIGN_PNG_FILTER_ALL));
            c.pixels.write_to_file(path("none.png").toUtf8().constData(),
                                   VImage::option()->set("compression", level)->set("filter", VIPS_FOREIGN_PNG_FILTER_NONE));
            EXPECT_LE(imageDataSize(out), imageDataSize(readAll(path("habit.png"))) * c.mostOfHabit);
            EXPECT_LE(imageDataSize(out), imageDataSize(readAll(path("none.png"))) * c.mostOfNone);
            const VImage back = VImage::new_from_buffer(out.constData(), out.size(), "");
            EXPECT_EQ((back == c.pixels).min(), 255);
        }
    }
}
