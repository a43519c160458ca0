// The words of a run's failure alert: a reason stands as it is for one image, and is said of all
// the images it names when there are several.

#include "BatchReportText.h"
#include "BatchImages.h"
#include "BitmapEncoding.h"
#include "FailureReason.h"
#include "TestHome.h"

#include <cerrno>
#include <sys/stat.h>

using namespace batchtest;

TEST(BatchReportText, AReasonOfSeveralImagesIsSaidOfThemAll)
{
    const TestHome home;
    const QString text = writeBytes(home.filePath("notes.jpg"), "Shopping list");
    QDir().mkpath(home.filePath("album.jpg"));
    const QString pipe = home.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    struct Case {
        QString reason;
        QString forSeveral;
    };
    const Case cases[] = {
        {FailureReason::forSource(text), "They could not be read as images"},
        {FailureReason::forSource(home.filePath("album.jpg")), "They are folders"},
        {FailureReason::forSource(pipe), "They are not regular files"},
        {FailureReason::forSource(home.filePath("gone.jpg")), "The files are missing"},
        {"it is smaller than the crop frame", "They are smaller than the crop frame"},
        {"resized, it would be under 1 px on a side", "Resized, they would be under 1 px on a side"},
        {"its folder \"it is mine\" is read-only", "Their folder \"it is mine\" is read-only"},
        {"the original could not be removed: no permission to change its folder \"in\"",
         "The originals could not be removed: no permission to change their folder \"in\""},
        // The encoder's own words are its own.
        {FailureReason::forEncoder(BitmapFileType::JPEG, "it is out of memory"), "They could not be written as JPEG: it is out of memory"},
        // Said of no image in particular: the same for several.
        {FailureReason::forError(ENOSPC), "The disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        QString one = c.reason;
        one[0] = one[0].toUpper();
        EXPECT_EQ(BatchReport::failureText({{"/in/a.jpg", c.reason}}), one + ":\na.jpg");
        EXPECT_EQ(BatchReport::failureText({{"/in/a.jpg", c.reason}, {"/in/b.jpg", c.reason}}),
                  c.forSeveral + ":\na.jpg\nb.jpg");
    }
    // Each reason its own group, said of as many images as it names.
    EXPECT_EQ(BatchReport::failureText({{"/in/a.jpg", cases[0].reason},
                                        {"/in/b.png", cases[3].reason},
                                        {"/in/c.jpg", cases[0].reason}}),
              "They could not be read as images:\na.jpg\nc.jpg\n\nThe file is missing:\nb.png");
}
