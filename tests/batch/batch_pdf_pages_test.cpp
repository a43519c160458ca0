// Both PDF operations of the batch window, one PDF per image and the merge into one, over every
// kind of image Tavrik reads, whatever its name says, and over a list holding a named pipe.

#include "BatchConvert.h"
#include "BatchFixture.h"
#include "UnansweredPipe.h"

#include <future>

using namespace batchtest;
using vips::VImage;

namespace {

// The page of the PDF as a viewer shows it, one pixel per point; the first page is 0.
VImage shownPage(const QString& pdf, int page)
{
    try {
        return VImage::new_from_file(pdf.toUtf8().constData(), VImage::option()->set("page", page)).copy_memory();
    } catch (const vips::VError&) {
        vips_error_clear();
        return VImage::black(1, 1);
    }
}

int pageCount(const QString& pdf)
{
    try {
        return VImage::new_from_file(pdf.toUtf8().constData()).get_int("n-pages");
    } catch (const vips::VError&) {
        vips_error_clear();
        return 0;
    }
}

// The source as the library decodes it, by its content.
VImage decodedSource(const QString& path)
{
    return VImage::new_from_file(path.toUtf8().constData()).autorot().colourspace(VIPS_INTERPRETATION_sRGB).copy_memory();
}

// The page shows the source's pixels: JPEG pages are decoded by the viewer, which rounds a little
// differently.
void expectShowsSource(const VImage& page, const QString& source)
{
    const VImage expected = decodedSource(source);
    ASSERT_EQ(page.width(), expected.width()) << source.toStdString();
    ASSERT_EQ(page.height(), expected.height()) << source.toStdString();
    const VImage difference = (page.extract_band(0, VImage::option()->set("n", 3)).cast(VIPS_FORMAT_FLOAT)
                               - expected.extract_band(0, VImage::option()->set("n", 3)).cast(VIPS_FORMAT_FLOAT))
                                  .abs();
    EXPECT_LT(difference.avg(), 1.0) << source.toStdString();
    EXPECT_LT(difference.max(), 24) << source.toStdString();
}

// The bare JPEG 2000 codestream that a ".j2k" file holds: the last box of the boxed file.
QByteArray codestreamOf(const QByteArray& jp2)
{
    const qsizetype box = jp2.lastIndexOf("jp2c");
    EXPECT_GT(box, 0);
    const QByteArray codestream = jp2.mid(box + 4);
    EXPECT_TRUE(codestream.startsWith("\xFF\x4F\xFF\x51"));
    return codestream;
}

// Runs the work, which must end within the time; a pipe it might be stuck on is answered first.
template <typename Result>
Result endingWithin(const UnansweredPipe& pipe, std::function<Result()> work)
{
    std::future<Result> running = std::async(std::launch::async, std::move(work));
    const bool ended = running.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the run waited on the pipe";
    if (!ended)
        pipe.release();
    return running.get();
}

class BatchPdfPagesTest : public ::testing::Test {
protected:
    TestHome home;
    QString file(const QString& relative) const { return home.filePath(relative); }

    // Photo-sized images of every kind, each of its own width so its page tells which it is, in
    // file-name order.
    QStringList imagesOfEveryKind()
    {
        const auto writeOrPng = [this](const QString& name, const VImage& pixels) {
            // A format this build cannot write is stood in for by a PNG of the same name.
            try {
                return writeImage(file(name), pixels);
            } catch (const vips::VError&) {
                vips_error_clear();
                return writeBytes(file(name), encoded(pixels, ".png"));
            }
        };
        return {writeImage(file("in/a.jpg"), photoPixels(1000, 750)),
                writeImage(file("in/b.png"), photoPixels(1010, 750)),
                writeImage(file("in/c.webp"), photoPixels(1020, 750)),
                writeOrPng("in/d.heic", photoPixels(1030, 750)),
                writeOrPng("in/e.avif", photoPixels(1040, 750)),
                writeBytes(file("in/f.j2k"), codestreamOf(encoded(photoPixels(1050, 750), ".jp2"))),
                writeBytes(file("in/g.jpe"), encoded(photoPixels(1060, 750), ".jpg")),
                writeBytes(file("in/h"), encoded(photoPixels(1070, 750), ".jpg"))};
    }
};

} // namespace

TEST_F(BatchPdfPagesTest, EveryImageTavrikReadsBecomesAPageWhateverItsName)
{
    const QStringList images = imagesOfEveryKind();
    const MergedPdf merged = BatchConvert::merge(images, file("merged.pdf"));
    EXPECT_TRUE(merged.written);
    for (const BatchFailure& failure : merged.failures)
        ADD_FAILURE() << failure.path.toStdString() << ": " << failure.reason.toStdString();
    ASSERT_EQ(pageCount(file("merged.pdf")), images.size());
    for (int i = 0; i < images.size(); ++i)
        expectShowsSource(shownPage(file("merged.pdf"), i), images[i]);

    QDir().mkpath(file("out"));
    const BatchOutcome each = BatchConvert::run(images, file("out"), {BatchConvert::pdfTag, 0});
    for (const BatchFailure& failure : each.failures)
        ADD_FAILURE() << failure.path.toStdString() << ": " << failure.reason.toStdString();
    ASSERT_EQ(each.written.size(), images.size());
    for (int i = 0; i < images.size(); ++i) {
        EXPECT_EQ(pageCount(each.written[i]), 1);
        expectShowsSource(shownPage(each.written[i], 0), images[i]);
    }
}

TEST_F(BatchPdfPagesTest, APipeInTheListIsRefusedUnopenedAndNamedByBothOperations)
{
    const QString photo = writeImage(file("in/a.jpg"), photoPixels(1200, 900));
    QDir().mkpath(file("out"));
    const UnansweredPipe pipe(file("in/b.jpg"));
    const QStringList list{photo, pipe.path()};
    const QList<BatchFailure> refused{{pipe.path(), "it is not a regular file"}};
    const auto sameFailures = [](const QList<BatchFailure>& a, const QList<BatchFailure>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const BatchFailure& x, const BatchFailure& y) { return x.path == y.path && x.reason == y.reason; });
    };

    const BatchOutcome each = endingWithin<BatchOutcome>(
        pipe, [&] { return BatchConvert::run(list, file("out"), {BatchConvert::pdfTag, 0}); });
    EXPECT_EQ(each.written, QStringList{file("out/a.pdf")});
    EXPECT_TRUE(sameFailures(each.failures, refused));

    const MergedPdf merged = endingWithin<MergedPdf>(pipe, [&] { return BatchConvert::merge(list, file("out/all.pdf")); });
    EXPECT_TRUE(merged.written);
    EXPECT_EQ(merged.attempted, 2);
    EXPECT_TRUE(sameFailures(merged.failures, refused));
    EXPECT_EQ(pageCount(file("out/all.pdf")), 1);
}
