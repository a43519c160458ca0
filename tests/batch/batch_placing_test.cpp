// Outputs reach their folder without replacing anything on file systems that lack a no-replace
// rename (FUSE mounts, NFS) or hard links too: played through the placing calls, and once on a
// real FUSE mount.

#include "BatchConvert.h"
#include "BatchFiles.h"
#include "BatchFixture.h"
#include "BatchRename.h"
#include "BatchResize.h"
#include "MountedFolder.h"

#include <cerrno>

using namespace batchtest;

namespace {

int refuseAsUnsupported(const char*, const char*)
{
    errno = EINVAL;
    return -1;
}

int refuseAsNotPermitted(const char*, const char*)
{
    errno = EPERM;
    return -1;
}

class BatchPlacingTest : public FreshHomeTest {
protected:
    void TearDown() override { BatchFiles::setPlacingCalls(BatchFiles::systemPlacingCalls()); }

    // Resize, convert, a renamed copy and a renamed move of photo-sized images into the folder,
    // which already holds a photo.jpg that must stay as it was.
    void expectEveryOperationPlacesWithoutReplacing(const QString& out)
    {
        const vips::VImage pixels = photoPixels(1200, 900);
        const QString photo = writeImage(home.filePath("in/photo.jpg"), pixels);
        const QString moved = writeImage(home.filePath("in/moved.png"), photoPixels(1000, 1000));
        const QByteArray movedBytes = contentOf(moved);
        writeBytes(out + "/photo.jpg", "the user's own");

        EXPECT_EQ(BatchResize::run({photo}, out, {"600", "", false, false}).written, QStringList{out + "/photo 1.jpg"});
        EXPECT_EQ(BatchConvert::run({photo}, out, {2, 20}).written, QStringList{out + "/photo 2.jpg"});
        EXPECT_EQ(BatchRename::run({photo}, out, {"", "", "", false}).written, QStringList{out + "/photo 3.jpg"});
        EXPECT_EQ(BatchRename::run({moved}, out, {"", "", "", true}).written, QStringList{out + "/moved.png"});

        EXPECT_EQ(contentOf(out + "/photo.jpg"), "the user's own");
        EXPECT_EQ(decode(out + "/photo 1.jpg").width, 600);
        EXPECT_EQ(decode(out + "/photo 2.jpg").width, 1200);
        EXPECT_EQ(contentOf(out + "/photo 3.jpg"), contentOf(photo));
        EXPECT_EQ(contentOf(out + "/moved.png"), movedBytes);
        EXPECT_FALSE(QFile::exists(moved)) << "a move removes its source";
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"moved.png", "photo 1.jpg", "photo 2.jpg", "photo 3.jpg", "photo.jpg"}))
            << "no temporary file is left";
    }
};

} // namespace

TEST_F(BatchPlacingTest, WithoutANoReplaceRenameOutputsAreLinkedOrCopiedUnderFreeNames)
{
    struct Case {
        const char* what;
        int (*link)(const char*, const char*);
    };
    const Case cases[] = {
        {"hard links", BatchFiles::systemPlacingCalls().link},
        {"no hard links either", refuseAsNotPermitted},
        {"links not supported", refuseAsUnsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchFiles::setPlacingCalls({refuseAsUnsupported, c.link});
        const QString out = home.filePath(QString("out-") + c.what);
        QDir().mkpath(out);
        expectEveryOperationPlacesWithoutReplacing(out);
    }
}

TEST_F(BatchPlacingTest, OnAFuseMountEveryOutputLands)
{
    const QString mirrored = home.filePath("mirrored");
    QDir().mkpath(mirrored);
    const auto mount = MountedFolder::fuse(home.path(), mirrored);
    SKIP_UNLESS_MOUNTED(mount);
    expectEveryOperationPlacesWithoutReplacing(mount->path());
}
