// A file whose name is not UTF-8 reaches the program as the text its name decodes to. Beside it
// may stand a file really named with that text: it is never worked on in the other's place.

#include "BatchFixture.h"

using namespace batchtest;

namespace {

// Writes the image under the name's bytes as they are.
QString writeImageAtBytes(const QByteArray& path, const vips::VImage& pixels)
{
    QFile file;
    EXPECT_TRUE(file.open(::fopen(path.constData(), "wb"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    file.write(encoded(pixels, ".jpg"));
    return QFile::decodeName(path);
}

} // namespace

TEST_F(BatchWindowTest, ANameThatIsNotUtf8IsRefusedAndTheSiblingItDecodesToIsNeverTouched)
{
    QDir().mkpath(file("in"));
    const QByteArray folder = QFile::encodeName(file("in/"));
    const QString dropped = writeImageAtBytes(folder + "x\xff.jpg", photoPixels(1200, 900));
    const QString sibling = writeImageAtBytes(folder + "x\xef\xbf\xbd.jpg", photoPixels(1000, 800));
    ASSERT_EQ(dropped, sibling) << "both names decode to the same text";
    const QByteArray siblingBytes = contentOf(sibling);
    const QStringList before = QDir(file("in")).entryList(QDir::Files);
    window->setImgsToResConvrt({dropped});
    usePictures(true);
    window->widthTextField()->setText("400");
    window->renamePrefix()->setText("moved_");
    setSwitch(window->removeSourceAfterRename(), true);
    struct Case {
        const char* what;
        QAbstractButton* button;
    };
    const Case cases[] = {{"resize", window->resizeDoneBtn()}, {"rename with move", window->renameImgsBtn()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts->shown.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        finish();
        ASSERT_EQ(alerts->shown.size(), 1);
        EXPECT_EQ(alerts->shown[0].messageText, "1 image was not written");
        EXPECT_EQ(alerts->shown[0].informativeText, "Its name is not valid UTF-8:\nx\uFFFD.jpg");
        EXPECT_TRUE(window->revealInFinderPaths().isEmpty());
        EXPECT_EQ(namesIn(pictures()), QStringList{});
        EXPECT_EQ(QDir(file("in")).entryList(QDir::Files), before);
        EXPECT_EQ(contentOf(sibling), siblingBytes);
    }
}
