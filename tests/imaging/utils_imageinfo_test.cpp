/*
 * Tests the image-information helpers: finding an image's type from file bytes, extension or raw
 * data, the tables between types and extensions, pixel and point sizes, screen resolution, and the
 * extension of what a pasteboard holds. Each test runs in a fresh home folder from FreshHomeTest.
 * SetUp sends every log line into capturedLog, so a test can check which calls log and which stay
 * silent. TearDown removes that sink again.
 */
#include "Log.h"
#include "Pasteboard.h"
#include "TestHome.h"
#include "UtilsImageInfo.h"
#include "UtilsTestFiles.h"

#include "UtilsOwnFormat.h"

#include <QFile>
#include <QWidget>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <vips/vips8>

namespace {

// Writes a black three-band image of the given pixel size. The suffix both ends the file name and
// picks the vips saver, so ".png" gives a PNG.
void writeImage(const QString& path, int width, int height, const char* suffix)
{
    vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3))
        .write_to_file((path + suffix).toUtf8().constData());
}

// Shared by SetUp's sink and the tests, and emptied at the start of each test so lines from an
// earlier test never count.
std::vector<std::string> capturedLog;

class ImageInfoTest : public FreshHomeTest {
protected:
    void SetUp() override
    {
        capturedLog.clear();
        setLogSink([](const std::string& line) { capturedLog.push_back(line); });
    }
    // Clearing the sink stops later tests from writing into capturedLog after this fixture is
    // gone.
    void TearDown() override { setLogSink({}); }
};

} // namespace

// A first byte that matches a known kind decides the type, so "Bonjour" gets the same type as
// "BM....". Otherwise the extension decides, and it is matched case-sensitively: "webp.JPG" gets
// the PNG default while "webp.jpeg" gets JPEG. Empty or absent files fall back to their extension,
// and a name with no extension gives PNG.
TEST_F(ImageInfoTest, TypeOfAFileComesFromItsFirstByteElseFromItsCaseSensitiveExtension)
{
    struct Case {
        const char* name;
        QByteArray content;
        unsigned expected;
    };
    const Case cases[] = {
        {"jpeg-named.png", QByteArray("\xFF\xD8\xFF\xE0", 4), BitmapFileType::JPEG},
        {"png-named.jpg", QByteArray("\x89PNG\r\n", 6), BitmapFileType::PNG},
        {"a.gif", "GIF89a", BitmapFileType::GIF},
        {"b.bin", "BM....", BitmapFileType::BMP},
        {"intel.bin", "II*\0", BitmapFileType::TIFF},
        {"motorola.bin", "MM\0*", BitmapFileType::TIFF},
        {"notes.txt", "Bonjour", BitmapFileType::BMP},  // one byte decides, even for text
        {"webp.JPG", "RIFF....WEBP", BitmapFileType::PNG},
        {"webp.jpeg", "RIFF....WEBP", BitmapFileType::JPEG},
        {"empty.tif", "", BitmapFileType::TIFF},
        {"empty", "", BitmapFileType::PNG},
    };
    for (const Case& c : cases) {
        const QString path = home.filePath(c.name);
        writeFile(path, c.content);
        EXPECT_EQ(Utils::getImageFileTypeFromPath(path), c.expected) << c.name;
    }
    EXPECT_EQ(Utils::getImageFileTypeFromPath(home.filePath("missing.bmp")), BitmapFileType::BMP);
}

TEST_F(ImageInfoTest, ANamedPipeIsTypedByItsExtensionWithoutBeingRead)
{
    const QString pipe = home.filePath("pipe.gif");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Both checks must type the pipe without opening it for reading, because such an open blocks
    // until a writer appears.
    const std::function<unsigned(const QString&)> checks[] = {Utils::getImageFileTypeFromPath, Utils::ownFileTypeOfFile};
    for (const auto& check : checks) {
        // Running the check on its own thread turns a blocked open into a timeout instead of a
        // hung test.
        std::future<unsigned> type = std::async(std::launch::async, check, pipe);
        if (type.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // A writer that comes and goes ends the reader's wait, so the test can end too.
            ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << "the check waited on the pipe";
        }
        // get() waits for the check to finish, which the short-lived writer above makes possible
        // even on failure.
        EXPECT_EQ(type.get(), BitmapFileType::GIF);
    }
}

// Raw data has no name to fall back on, so anything unrecognised, including RIFF data and an empty
// array, is PNG. Prefixes shorter than those used with files are still enough here.
TEST_F(ImageInfoTest, TypeFromDataKnowsNoExtensionAndDefaultsToPng)
{
    EXPECT_EQ(Utils::getImageFileTypeFromData(QByteArray("\xFF\xD8", 2)), BitmapFileType::JPEG);
    EXPECT_EQ(Utils::getImageFileTypeFromData("GIF8"), BitmapFileType::GIF);
    EXPECT_EQ(Utils::getImageFileTypeFromData("MM"), BitmapFileType::TIFF);
    EXPECT_EQ(Utils::getImageFileTypeFromData(QByteArray("\x89PNG", 4)), BitmapFileType::PNG);
    EXPECT_EQ(Utils::getImageFileTypeFromData("RIFF"), BitmapFileType::PNG);
    EXPECT_EQ(Utils::getImageFileTypeFromData({}), BitmapFileType::PNG);
}

TEST_F(ImageInfoTest, ExtensionTablesBothWays)
{
    // Types are plain numbers here, 0 tiff, 1 bmp, 2 gif, 3 jpg and 4 png, matching the reverse
    // table below. Upper or mixed case, an empty string and unlisted extensions all fall back to
    // 4.
    const std::pair<const char*, unsigned> fromExtension[] = {
        {"png", 4}, {"jpg", 3}, {"jpeg", 3}, {"gif", 2}, {"tiff", 0}, {"tif", 0}, {"bmp", 1},
        {"JPG", 4}, {"Png", 4}, {"", 4}, {"webp", 4},
    };
    for (const auto& [extension, type] : fromExtension)
        EXPECT_EQ(Utils::getImageFileTypeFromExtension(extension), type) << extension;

    // The table is indexed by type: types 3 and 5 both give "jpg", and 6, the first number past
    // the table, gives a null string.
    const char* const toExtension[] = {"tiff", "bmp", "gif", "jpg", "png", "jpg"};
    for (unsigned type = 0; type < 6; ++type)
        EXPECT_EQ(Utils::getImageExtensionString(type), toExtension[type]) << type;
    EXPECT_TRUE(Utils::getImageExtensionString(6).isNull());
}

TEST_F(ImageInfoTest, SizesOfAnImageFileAndOfSomethingThatIsNot)
{
    writeImage(home.filePath("wide"), 1024, 768, ".png");
    const QString image = home.filePath("wide.png");
    // Three size helpers read the same 1024 × 768 file, returning a "WxH" string, a Size and a
    // map.
    EXPECT_EQ(Utils::getImageDimensionsAsStringImgPath(image), "1024x768");
    EXPECT_EQ(Utils::getImageDimensionsAtPathInSize(image), (Size{1024, 768}));
    const QVariantMap dictionary = Utils::getImageDimensionsAtPath(image);
    // QVariantMap keeps its keys sorted, so height comes before width, and the values are stored
    // as float.
    EXPECT_EQ(dictionary.keys(), (QStringList{"kImgHeight", "kImgWidth"}));
    EXPECT_EQ(dictionary.value("kImgWidth").typeId(), QMetaType::Float);
    EXPECT_EQ(Utils::imgDimenssionsWithImageIOFromPath(image), (Size{1024, 768}));

    writeFile(home.filePath("notes.txt"), "not an image");
    // A file that is not an image yields "0x0" without logging. imgDimenssionsWithImageIOFromPath
    // gives an empty Size for a missing file and logs exactly one line.
    EXPECT_EQ(Utils::getImageDimensionsAsStringImgPath(home.filePath("notes.txt")), "0x0");
    EXPECT_TRUE(capturedLog.empty()) << "only the header reader logs";
    EXPECT_EQ(Utils::imgDimenssionsWithImageIOFromPath(home.filePath("missing.jpg")), Size{});
    EXPECT_EQ(capturedLog, std::vector<std::string>{"Error loading image"});
}

TEST_F(ImageInfoTest, HeaderSizeIsUpright)
{
    // Stored 300 wide and 200 high, to be shown turned by a quarter.
    vips::VImage stored = vips::VImage::black(300, 200, vips::VImage::option()->set("bands", 3)).copy();
    // Orientation 6 is the quarter turn described above, so the header reader must report 200 wide
    // and 300 high, which is the size as shown.
    stored.set(VIPS_META_ORIENTATION, 6);
    stored.write_to_file(home.filePath("turned.jpg").toUtf8().constData());
    EXPECT_EQ(Utils::imgDimenssionsWithImageIOFromPath(home.filePath("turned.jpg")), (Size{200, 300}));
}

TEST_F(ImageInfoTest, PixelSizeIsTheFirstRepresentations)
{
    EXPECT_EQ(Utils::pixelSizeForImg(nullptr), Size{});
    auto bitmap = [](int w, int h) {
        // Each bitmap's point size is half its pixel size, so the result tells pixels from points:
        // 40 × 30 pixels against 20 × 15 points.
        return std::make_shared<Bitmap>(vips::VImage::black(w, h), Size{w / 2.0, h / 2.0});
    };
    const auto image = std::make_shared<Image>(Size{10, 10}, std::vector{bitmap(40, 30), bitmap(400, 300)});
    // Only the first bitmap counts; the larger 400 × 300 one after it is ignored.
    EXPECT_EQ(Utils::pixelSizeForImg(image), (Size{40, 30}));
    EXPECT_EQ(Utils::pixelSizeForImg(std::make_shared<Image>()), Size{});
}

TEST_F(ImageInfoTest, ScreenResolutionCountsSeventyTwoPointsPerInch)
{
    QWidget window;
    // A window's resolution is 72 times the display scale, for example 144 at a scale of 2. No
    // window gives 0.
    EXPECT_EQ(Utils::dpiForWindow(&window), 72.0 * Utils::getDisplScale());
    EXPECT_EQ(Utils::dpiForWindow(nullptr), 0.0);
    const double scale = Utils::getDisplScale();
    // Points are pixels divided by the scale, so at a scale of 2, 200 × 100 pixels become 100 × 50
    // points.
    EXPECT_EQ(Utils::convertPixelSizeToPointSize({200, 100}), (Size{200 / scale, 100 / scale}));
}

TEST_F(ImageInfoTest, ExtensionOfADraggedImage)
{
    writeFile(home.filePath("photo.jpeg"), "x");
    Pasteboard files;
    files.setFileNames({home.filePath("photo.jpeg")});
    // A file list gives the extension of the named file as written, here the four-letter "jpeg".
    EXPECT_EQ(Utils::imgExtensionFromPasteboard(files), "jpeg");

    Pasteboard gone;
    gone.setFileNames({home.filePath("gone.tiff")});
    EXPECT_EQ(Utils::imgExtensionFromPasteboard(gone), home.filePath("gone.tiff"))
        << "an entry that names no file is taken as a file type";

    Pasteboard imageOnly;
    imageOnly.setImageData("bytes");
    // Image data with no file name is taken as PNG.
    EXPECT_EQ(Utils::imgExtensionFromPasteboard(imageOnly), "png");

    Pasteboard text;
    text.setString("just words, not a list");
    // Text that is not a file list also falls back to PNG, but it logs one line that begins with
    // the "error image type> " prefix. rfind at position 0 tests for a prefix.
    EXPECT_EQ(Utils::imgExtensionFromPasteboard(text), "png");
    ASSERT_EQ(capturedLog.size(), 1u);
    EXPECT_EQ(capturedLog.front().rfind("error image type> ", 0), 0u);
}
