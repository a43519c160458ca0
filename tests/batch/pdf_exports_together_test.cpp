// The editor's PDF export and the batch merge share the process-wide page list: run at the same
// time, each still writes its own document, page for page.

#include "BatchConvert.h"
#include "EditorOutput.h"
#include "TestHome.h"

#include <QSize>
#include <thread>
#include <vips/vips8>

namespace {

// The saver follows the file name's extension, so "a.png" and "b.jpg" become a PNG and a JPEG; two
// constant bands joined to the 8-bit noise give three bands of the asked size.
QString writePhoto(const TestHome& home, const QString& name, int width, int height)
{
    const QString path = home.filePath(name);
    vips::VImage::gaussnoise(width, height).cast(VIPS_FORMAT_UCHAR).bandjoin_const({90, 160}).write_to_file(
        path.toUtf8().constData());
    return path;
}

// Page sizes in points, read back from the document.
QList<QSize> pagesOf(const QString& pdf)
{
    QList<QSize> pages;
    try {
        // The first load tells the page count through its "n-pages" field, and each page is then
        // loaded on its own to read its size.
        const int count = vips::VImage::new_from_file(pdf.toUtf8().constData()).get_int("n-pages");
        for (int page = 0; page < count; ++page) {
            const vips::VImage p =
                vips::VImage::new_from_file(pdf.toUtf8().constData(), vips::VImage::option()->set("page", page));
            pages << QSize(p.width(), p.height());
        }
    } catch (const vips::VError&) {
        // On any library error the pages read so far are returned and the error buffer is cleared,
        // so a missing or broken PDF gives a short or empty list that the comparisons below
        // reject.
        vips_error_clear();
    }
    return pages;
}

} // namespace

TEST(PdfExportsTogether, TheEditorsExportAndABatchMergeEachWriteTheirOwnPages)
{
    TestHome home;
    const QString single = writePhoto(home, "single.jpg", 1000, 1400);
    const QStringList merged = {writePhoto(home, "a.png", 1200, 900), writePhoto(home, "b.jpg", 1100, 800),
                                writePhoto(home, "c.png", 1300, 1000)};
    // Four rounds with fresh names repeat the race, so an interleaving missed in one round may
    // still show in another.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const QString editorPdf = home.filePath(QString("editor %1.pdf").arg(round));
        const QString mergedPdf = home.filePath(QString("merged %1.pdf").arg(round));
        bool merge = false;
        // The merge runs on a second thread while this one exports, so both use the shared page
        // list at once; `merge` is read only after the join.
        std::thread batch([&] { merge = BatchConvert::merge(merged, mergedPdf).written; });
        const bool exported = EditorOutput::exportImageAsPdf(Image::fromFile(single), single, editorPdf).written;
        batch.join();
        EXPECT_TRUE(exported);
        EXPECT_TRUE(merge);
        EXPECT_EQ(pagesOf(editorPdf), QList<QSize>{QSize(1000, 1400)});
        EXPECT_EQ(pagesOf(mergedPdf), (QList<QSize>{QSize(1200, 900), QSize(1100, 800), QSize(1300, 1000)}));
    }
}
