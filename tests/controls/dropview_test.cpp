/*
 * Drives myDropFilesHereView::performDragOperation with Pasteboards built by hand, and with a
 * delegate that records each call, to pin down which drops are taken and what the delegate
 * receives. Drops of plain files, image URLs and image data reach the delegate without paths. A
 * promise is handed a fresh folder named by a UUID under the work folder, and the names it answers
 * with become paths inside that folder. When the promise fails, or its folder cannot be made, the
 * drop is refused, and the alert appears only once events are processed after the drag. The last
 * test follows the drop icon's image through drag enter and leave events.
 */
#include "Log.h"
#include "ScriptedAlerts.h"
#include "TestHome.h"
#include "Utils.h"
#include "myDropFilesHereView.h"
#include "undragTypesImgV.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUuid>
#include <QtTest/QTest>

namespace {

// calls counts every delegate call. paths and types are taken from the last call only.
struct DropRecord {
    int calls = 0;
    std::optional<QStringList> paths;
    QList<PasteboardType> types;
};

class RecordingDelegate : public myDropFilesHereViewDelegate {
public:
    DropRecord record;
    void mycustomview_didGetDropWithPasteboard_arrOfFilePaths(myDropFilesHereView*, const Pasteboard& pasteboard,
                                                              const std::optional<QStringList>& paths) override
    {
        ++record.calls;
        record.paths = paths;
        record.types = pasteboard.types();
    }
};

// Builds a board whose promise answers every folder with the same names, unfiltered, so the view's
// filtering is what gets tested. When folders is given, each folder asked for is appended to it.
// The pointer must outlive the board.
Pasteboard promiseOf(const QStringList& names, QStringList* folders = nullptr)
{
    Pasteboard board;
    board.setPromise([names, folders](const QString& folder) {
        if (folders)
            folders->append(folder);
        return names;
    });
    return board;
}

// Each test starts with the recording delegate attached. One test detaches it.
class DropViewTest : public FreshHomeTest {
protected:
    myDropFilesHereView view;
    RecordingDelegate delegate;
    void SetUp() override { view.setDFHdelegate(&delegate); }
    QStringList workFolderEntries() const
    {
        return QDir(Utils::createTempFileOperationsFolderIfneeded()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

} // namespace

// An empty board, plain text, a web page URL and a file list with no names are all refused, and
// none of them reaches the delegate.
TEST_F(DropViewTest, RefusedDropsCallNoDelegate)
{
    Pasteboard textOnly;
    textOnly.setString("just words");
    Pasteboard webPage;
    webPage.setUrls({QUrl("https://example.org/article.html")});
    Pasteboard emptyFileList;
    emptyFileList.setFileNames({});

    EXPECT_FALSE(view.performDragOperation(Pasteboard{}));
    EXPECT_FALSE(view.performDragOperation(textOnly));
    EXPECT_FALSE(view.performDragOperation(webPage));
    EXPECT_FALSE(view.performDragOperation(emptyFileList));
    EXPECT_EQ(delegate.record.calls, 0);
}

// A list of file names, a URL whose path ends in an upper-case image extension, and raw image
// bytes are each taken. The delegate is called once for each, with no paths.
TEST_F(DropViewTest, FileUrlImageAndImageUrlDropsReachTheDelegateWithNoPaths)
{
    Pasteboard files;
    files.setFileNames({"/pictures/a.png", "/pictures/b.jpg"});
    Pasteboard imageUrl;
    imageUrl.setUrls({QUrl("https://example.org/photo.JPG")});
    Pasteboard imageData;
    imageData.setImageData("raw image bytes");

    for (const Pasteboard* board : {&files, &imageUrl, &imageData}) {
        // Resets the record so each board's single call is counted alone.
        delegate.record = {};
        EXPECT_TRUE(view.performDragOperation(*board));
        EXPECT_EQ(delegate.record.calls, 1);
        EXPECT_FALSE(delegate.record.paths.has_value());
    }
    EXPECT_TRUE(workFolderEntries().isEmpty()) << "only promise drops make a folder";
}

TEST_F(DropViewTest, APromiseGoesFirstAndLandsInItsOwnUuidFolder)
{
    QStringList folders;
    // Of these six names only photo.jpg and second.png are kept. The empty name, the names holding
    // a path separator, and ".." are dropped, so nothing lands outside the folder.
    Pasteboard board = promiseOf({"photo.jpg", "", "../escape.png", "sub/dir.png", "..", "second.png"}, &folders);
    // The board also carries a URL, but the promise is used first, which is why paths are
    // delivered.
    board.setUrls({QUrl("https://example.org/photo.jpg")});

    ASSERT_TRUE(view.performDragOperation(board));
    ASSERT_EQ(folders.size(), 1);
    const QFileInfo folder(folders.first());
    EXPECT_EQ(folder.absolutePath(), Utils::createTempFileOperationsFolderIfneeded());
    // The folder's own name must parse as a UUID.
    EXPECT_EQ(QUuid::fromString(folder.fileName()).isNull(), false) << qPrintable(folder.fileName());
    ASSERT_TRUE(delegate.record.paths.has_value());
    EXPECT_EQ(*delegate.record.paths, (QStringList{folders.first() + "/photo.jpg", folders.first() + "/second.png"}));

    // A second drop never shares the first one's folder.
    ASSERT_TRUE(view.performDragOperation(promiseOf({"other.png"}, &folders)));
    ASSERT_EQ(folders.size(), 2);
    EXPECT_NE(folders[0], folders[1]);
    EXPECT_EQ(workFolderEntries().size(), 2);
}

TEST_F(DropViewTest, APromiseWithNoNamesFallsThroughToTheOtherTypesElseSaysNothingArrived)
{
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    // A promise with no names, with image data beside it. The drop moves on to the image, is
    // taken, and raises no alert.
    Pasteboard withImage = promiseOf({});
    withImage.setImageData("raw image bytes");
    EXPECT_TRUE(view.performDragOperation(withImage));
    EXPECT_EQ(delegate.record.calls, 1);
    EXPECT_FALSE(delegate.record.paths.has_value());
    // Alerts are queued rather than shown inside the drag. Processing events lets any queued alert
    // appear.
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.shown.isEmpty()) << "the image came another way";

    // The source answered with an error and nothing else came: one alert, after the drag.
    for (bool withEmptyFiles : {false, true}) {
        delegate.record = {};
        alerts.shown.clear();
        Pasteboard failed = promiseOf({});
        // An empty file list beside the failed promise must not count as files having arrived.
        if (withEmptyFiles)
            failed.setFileNames({});
        EXPECT_FALSE(view.performDragOperation(failed));
        EXPECT_EQ(delegate.record.calls, 0);
        EXPECT_TRUE(alerts.shown.isEmpty()) << "no modal alert inside the drag";
        QCoreApplication::processEvents();
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_EQ(alerts.shown.first().messageText, "Could not import data!");
        EXPECT_TRUE(alerts.shown.first().informativeText.startsWith("The file could not be received"));
    }
    AlertPresenter::setShared(nullptr);
}

TEST_F(DropViewTest, AWorkFolderThatCannotBeMadeRefusesThePromiseAndAlertsAfterTheDrop)
{
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    // A plain file is put where the application's data folder would be, so creating the work
    // folder beneath it fails.
    QDir().mkpath(home.filePath(".local/share"));
    QFile blocker(home.filePath(".local/share/com.velantori.Tavrik"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(view.performDragOperation(promiseOf({"photo.jpg"})));
    EXPECT_EQ(delegate.record.calls, 0);
    EXPECT_TRUE(alerts.shown.isEmpty()) << "no modal alert inside the drag";
    QCoreApplication::processEvents();
    setLogSink({});

    // The failure is logged exactly once, with this exact text.
    EXPECT_EQ(lines, std::vector<std::string>{"could not create temp folder for prom files!"});
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown.first().messageText, "Could not import data!");
    EXPECT_EQ(alerts.shown.first().informativeText,
              "Tavrik could not import data, either there's no free disk space left to operate or the source "
              "application refused access. \nPlease try again.");
    AlertPresenter::setShared(nullptr);
}

TEST_F(DropViewTest, WithoutADelegateFileAndPromiseDropsAreStillTaken)
{
    // With no delegate, the view still returns true for a file drop and for a promise drop.
    view.setDFHdelegate(nullptr);
    Pasteboard files;
    files.setFileNames({"/pictures/a.png"});
    EXPECT_TRUE(view.performDragOperation(files));
    EXPECT_TRUE(view.performDragOperation(promiseOf({"photo.jpg"})));
}

TEST_F(DropViewTest, TheIconShowsTheDropHintOnlyWhileADragHovers)
{
    auto* icon = new undragTypesImgV(&view);
    view.setDragNdropImgView(icon);
    view.resize(22, 22);
    view.show();
    // The idle image is whatever setTemplateImage made from the icon. It is kept only to compare
    // against after the drag leaves.
    icon->setTemplateImage(QImage(":/icons/mb_icon.png"));
    const QImage idle = icon->image();
    ASSERT_FALSE(idle.isNull());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/pictures/a.png")});
    // A drag carrying a file URL is accepted on enter, and the drop-here image is swapped in
    // during sendEvent itself.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(icon->image(), QImage(":/icons/mb_dropHere.png")) << "set at once, not queued";

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_EQ(icon->image(), idle);

    QMimeData text;
    text.setText("words");
    // With only file names registered, a drag of plain text has no registered type. It is refused,
    // and the icon stays idle.
    view.registerForDraggedTypes({PasteboardType::FileNames});
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &refused);
    EXPECT_FALSE(refused.isAccepted()) << "a drag with no registered type is not taken";
    EXPECT_EQ(icon->image(), idle);
}
