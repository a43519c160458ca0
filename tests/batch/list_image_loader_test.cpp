// The sheet's loader: only what is asked for is shown, only the next image is kept ready, and
// what the user stepped past meanwhile is dropped.

#include "BatchFixture.h"

#include "ListImageLoader.h"

using namespace batchtest;

TEST_F(BatchWindowTest, TheLoaderShowsOnlyTheLastRequestAndKeepsOnlyItsNextImage)
{
    QStringList paths;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        paths << writeImage(file(QString("in/") + name), photoPixels(1600, 1200), 6);
    ListImageLoader loader;
    QStringList shown;
    const auto record = [&](ListImageLoader::Prepared prepared) {
        shown << prepared.path;
        EXPECT_EQ(Utils::pixelSizeForImg(prepared.image), (Size{1200, 1600}));
        EXPECT_EQ(prepared.picture.height(), 1600) << "an upright screen copy";
    };

    // a is asked for, then c before a has arrived: a is never shown, and never kept.
    loader.request(paths[0], paths[1], record);
    loader.request(paths[2], paths[3], record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.preparedPath() == paths[3]; }, 10000));
    EXPECT_EQ(shown, QStringList{paths[2]});

    // d was made ready: it is shown at once, and nothing is kept past the end.
    loader.request(paths[3], {}, record);
    EXPECT_EQ(shown, (QStringList{paths[2], paths[3]}));
    QTest::qWait(300);
    EXPECT_TRUE(loader.preparedPath().isEmpty());

    // Going back drops what was ready and loads what is asked for.
    loader.request(paths[1], paths[2], record);
    EXPECT_TRUE(loader.preparedPath().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 3; }, 10000));
    EXPECT_EQ(shown.last(), paths[1]);

    // An unreadable file arrives as no image; a cancelled loader shows nothing more.
    const QString broken = writeBytes(file("in/broken.jpg"), "no image");
    std::shared_ptr<Image> unreadable = std::make_shared<Image>();
    loader.request(broken, {}, [&](ListImageLoader::Prepared prepared) { unreadable = prepared.image; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !unreadable; }, 10000));
    loader.request(paths[0], {}, record);
    loader.cancel();
    QTest::qWait(500);
    EXPECT_EQ(shown.size(), 3);
}
