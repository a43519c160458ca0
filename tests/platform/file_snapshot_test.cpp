#include "FileSnapshot.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

using vips::VImage;

namespace {

class FileSnapshotTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(name); }

    void write(const char* name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

// Bytes that differ from one offset to the next, so a piece read from the wrong place shows.
QByteArray numbered(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

QByteArray blobBytes(VipsBlob* blob)
{
    size_t length = 0;
    const void* data = vips_blob_get(blob, &length);
    return QByteArray(static_cast<const char*>(data), qsizetype(length));
}

VImage photo(int width, int height)
{
    const VImage xy = VImage::xyz(width, height);
    return VImage::bandjoin({xy[0] * 255 / width, xy[1] * 255 / height, (xy[0] + xy[1]) % 256})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

} // namespace

TEST_F(FileSnapshotTest, ReadsTheBytesTheFileHeldWhenOpenedWhereverAskedFor)
{
    // Several pieces' worth, so reads span the places where the background reading pauses.
    const QByteArray original = numbered(5 * 1024 * 1024 + 123);
    write("photo.raw", original);
    const auto snapshot = FileSnapshot::of(path("photo.raw"));
    ASSERT_TRUE(snapshot);
    // Replaced and then removed at once: what was opened is still what is read.
    write("other.raw", numbered(10));
    ASSERT_EQ(std::rename(path("other.raw").toUtf8().constData(), path("photo.raw").toUtf8().constData()), 0);
    ASSERT_TRUE(QFile::remove(path("photo.raw")));
    EXPECT_EQ(snapshot->openedSize(), original.size());

    const qint64 size = original.size();
    struct Case {
        qint64 offset, length, expected;
    };
    const Case cases[] = {
        {size - 5, 100, 5},           // the end, asked before it is surely read
        {0, 16, 16},
        {64 * 1024 - 3, 10, 10},      // across the first piece's end
        {1088 * 1024 - 2, 4, 4},      // across a later piece's end
        {1000, 0, 0},
        {size, 10, 0},                // past the end
        {size + 100, 10, 0},
    };
    for (const Case& c : cases) {
        QByteArray into(int(std::max<qint64>(1, c.length)), '\0');
        ASSERT_EQ(snapshot->read(into.data(), c.offset, c.length), c.expected) << c.offset;
        EXPECT_EQ(into.left(int(c.expected)), original.mid(c.offset, c.expected)) << c.offset;
    }
    char byte = 0;
    EXPECT_EQ(snapshot->read(&byte, -1, 1), -1);
    ASSERT_TRUE(snapshot->wholeBytes());
    EXPECT_EQ(blobBytes(snapshot->wholeBytes()), original);
    EXPECT_EQ(snapshot->wholeBytesIfRead(), snapshot->wholeBytes());
}

TEST_F(FileSnapshotTest, WhatIsNoRegularFileGivesNoSnapshotAndAnEmptyFileGivesNoBytes)
{
    EXPECT_FALSE(FileSnapshot::of(path("missing.jpg")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
    EXPECT_FALSE(FileSnapshot::of(path("folder.jpg")));

    write("empty.jpg", {});
    const auto empty = FileSnapshot::of(path("empty.jpg"));
    ASSERT_TRUE(empty);
    char byte = 0;
    EXPECT_EQ(empty->read(&byte, 0, 1), 0);
    ASSERT_TRUE(empty->wholeBytes());
    EXPECT_TRUE(blobBytes(empty->wholeBytes()).isEmpty());
}

TEST_F(FileSnapshotTest, DecodersReadingItsSourcesGetWhatTheyGetFromTheFile)
{
    const VImage rgb = photo(2400, 1600);
    rgb.write_to_file(path("photo.jpg[Q=90]").toUtf8().constData());
    rgb.bandjoin((rgb[0] / 2 + 100).cast(VIPS_FORMAT_UCHAR)).write_to_file(path("photo.png").toUtf8().constData());
    const auto sequential = [] { return VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL); };

    const auto jpeg = FileSnapshot::of(path("photo.jpg"));
    ASSERT_TRUE(jpeg);
    // Two sources over one snapshot, each with its own place: one is opened, the other decoded
    // whole, then the first.
    const VImage halved = VImage::jpegload_source(jpeg->source(), sequential()->set("shrink", 2));
    const VImage whole = VImage::jpegload_source(jpeg->source(), sequential());
    const VImage fromFile = VImage::new_from_file(path("photo.jpg").toUtf8().constData());
    EXPECT_EQ((whole == fromFile).min(), 255);
    const VImage halvedFromFile =
        VImage::new_from_file(path("photo.jpg").toUtf8().constData(), VImage::option()->set("shrink", 2));
    ASSERT_EQ(halved.width(), 1200);
    EXPECT_EQ((halved == halvedFromFile).min(), 255);

    const auto png = FileSnapshot::of(path("photo.png"));
    ASSERT_TRUE(png);
    const VImage translucent = VImage::pngload_source(png->source(), sequential());
    EXPECT_EQ((translucent == VImage::new_from_file(path("photo.png").toUtf8().constData())).min(), 255);

    // The formats whose decoders seek through the file: TIFF, JPEG 2000 and HEIF (where the
    // library can write one to test with).
    for (const char* name : {"photo.tif", "photo.jp2", "photo.heic"}) {
        SCOPED_TRACE(name);
        try {
            rgb.write_to_file(path(name).toUtf8().constData());
        } catch (const vips::VError&) {
            vips_error_clear();
            continue;
        }
        const auto snapshot = FileSnapshot::of(path(name));
        ASSERT_TRUE(snapshot);
        const VImage decoded = VImage::new_from_source(snapshot->source(), "", sequential());
        EXPECT_EQ((decoded == VImage::new_from_file(path(name).toUtf8().constData())).min(), 255);
    }
}
