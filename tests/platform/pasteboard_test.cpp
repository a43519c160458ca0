/*
 * Checks how Pasteboard sorts dropped or copied data into types. Local file URLs are offered both
 * as file names and as URLs, remote URLs only as URLs, and image data as TIFF that can build an
 * image.
 */
#include "Pasteboard.h"

#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

TEST(Pasteboard, ADropFromTheFileManagerOffersFileNamesAndUrls)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/home/u/a.png"), QUrl::fromLocalFile("/home/u/b c.jpg")});
    const Pasteboard board = Pasteboard::fromMimeData(data);
    EXPECT_EQ(board.fileNames(), (QStringList{"/home/u/a.png", "/home/u/b c.jpg"}));
    // availableTypeFromArray returns the first asked-for type that is offered, so FileNames wins
    // here even though URL is offered too.
    EXPECT_EQ(board.availableTypeFromArray({PasteboardType::FileNames, PasteboardType::URL}), PasteboardType::FileNames);
    EXPECT_TRUE(board.hasType(PasteboardType::URL));
    EXPECT_FALSE(board.hasType(PasteboardType::FilePromise));
}

TEST(Pasteboard, RemoteUrlsAndImageDataKeepTheirOwnTypes)
{
    QMimeData page;
    page.setUrls({QUrl("https://example.org/index.html")});
    const Pasteboard pageBoard = Pasteboard::fromMimeData(page);
    EXPECT_FALSE(pageBoard.hasType(PasteboardType::FileNames));
    EXPECT_EQ(pageBoard.availableTypeFromArray({PasteboardType::FileNames, PasteboardType::URL}), PasteboardType::URL);
    EXPECT_FALSE(pageBoard.canInitImage());

    QMimeData picture;
    picture.setImageData(QImage(4, 3, QImage::Format_RGB32));
    const Pasteboard pictureBoard = Pasteboard::fromMimeData(picture);
    // Image data set through QMimeData is offered under the TIFF type.
    EXPECT_TRUE(pictureBoard.hasType(PasteboardType::TIFF));
    EXPECT_TRUE(pictureBoard.canInitImage());
    EXPECT_FALSE(pictureBoard.imageData().isEmpty());
}

TEST(Pasteboard, AvailableTypeFollowsTheAskedOrderNotTheOffered)
{
    Pasteboard board;
    board.setImageData("bytes");
    board.setUrls({QUrl("https://example.org/a.png")});
    EXPECT_EQ(board.availableTypeFromArray({PasteboardType::URL, PasteboardType::TIFF}), PasteboardType::URL);
    // None of the asked-for types is offered, so the answer is nullopt rather than some other
    // offered type.
    EXPECT_EQ(board.availableTypeFromArray({PasteboardType::FileNames}), std::nullopt);
}
