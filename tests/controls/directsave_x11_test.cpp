// A second program drags a promised file onto a drop target over X11 Direct Save.

#include "ScriptedAlerts.h"
#include "TestHome.h"
#include "Utils.h"
#include "myDropFilesHereView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest/QTest>

namespace {

// What the delegate was handed: how often it was called, and the paths of the last call, which
// stay empty when the drop came with none.
struct Drop {
    int calls = 0;
    std::optional<QStringList> paths;
};

// Counts every delegate call and overwrites the paths, so after a drag only the last call's paths
// are kept.
class RecordingDelegate : public myDropFilesHereViewDelegate {
public:
    Drop drop;
    void mycustomview_didGetDropWithPasteboard_arrOfFilePaths(myDropFilesHereView*, const Pasteboard&,
                                                              const std::optional<QStringList>& paths) override
    {
        ++drop.calls;
        drop.paths = paths;
    }
};

class DirectSaveTest : public FreshHomeTest {
protected:
    myDropFilesHereView view;
    RecordingDelegate delegate;
    QString content;

    // The view must be shown and exposed before any drag, because the source is given its window
    // id and a screen point inside it. The file at content holds the bytes the source promises.
    void SetUp() override
    {
        view.setDFHdelegate(&delegate);
        view.resize(120, 80);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        content = home.filePath("content.bin");
        QFile file(content);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("promised bytes");
    }

    // Runs the source until it ends, keeping this program's event loop turning.
    void dragFromSource(const char* mode)
    {
        // The middle of the 120 by 80 view, turned into screen coordinates, is where the source
        // lets go.
        const QPoint centre = view.mapToGlobal(QPoint(60, 40));
        QProcess source;
        source.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The source gets the target window, the drop point, a promised name with a space in it,
        // the file whose bytes it sends, and a one-letter mode. The tests use S, F and E for
        // saving, handing over data and failing.
        source.start(TAVRIK_XDS_SOURCE, {QString::number(view.winId()), QString::number(centre.x()),
                                         QString::number(centre.y()), "photo 1.png", content, mode});
        ASSERT_TRUE(source.waitForStarted());
        // qWaitFor keeps turning the event loop while it waits, so this program can still answer
        // the source during the drag.
        EXPECT_TRUE(QTest::qWaitFor([&] { return source.state() == QProcess::NotRunning; }, 25000));
        EXPECT_EQ(source.exitCode(), 0);
    }

    // The folders inside the work folder. Each promise drop is expected to add one.
    QStringList dropFolders() const
    {
        return QDir(Utils::createTempFileOperationsFolderIfneeded()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

// Returns empty bytes when the file cannot be opened, so a missing file fails the comparison
// rather than the read.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(DirectSaveTest, TheSourceSavesIntoAFreshFolderOfTheWorkFolder)
{
    dragFromSource("S");
    ASSERT_EQ(delegate.drop.calls, 1);
    ASSERT_TRUE(delegate.drop.paths.has_value());
    ASSERT_EQ(dropFolders().size(), 1);
    // The expected path is made canonical, so a symbolic link anywhere in the work folder's path
    // does not break the match.
    const QString expected = QFileInfo(Utils::createTempFileOperationsFolderIfneeded() + "/" + dropFolders().first())
                                 .canonicalFilePath() + "/photo 1.png";
    EXPECT_EQ(*delegate.drop.paths, QStringList{expected});
    EXPECT_EQ(contentsOf(expected), "promised bytes");
}

TEST_F(DirectSaveTest, ASourceThatCannotSaveHandsOverItsDataInstead)
{
    dragFromSource("F");
    ASSERT_TRUE(delegate.drop.paths.has_value());
    ASSERT_EQ(delegate.drop.paths->size(), 1);
    EXPECT_EQ(contentsOf(delegate.drop.paths->first()), "promised bytes");
}

TEST_F(DirectSaveTest, ASourceErrorLeavesNoFileAndNoPathsAndIsSaid)
{
    ScriptedAlerts::Record& alerts = ScriptedAlerts::install();
    dragFromSource("E");
    EXPECT_FALSE(delegate.drop.paths.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.shown.isEmpty(); }, 5000));
    // Only the first 30 characters are compared, which is exactly the fixed opening "The file
    // could not be received". The rest of the text may vary.
    EXPECT_EQ(alerts.shown.first().informativeText.left(30), "The file could not be received");
    // Takes away the presenter that install() put in place, so it does not outlive this test.
    AlertPresenter::setShared(nullptr);
    ASSERT_EQ(dropFolders().size(), 1);
    // The failed drop still made its own folder, but left nothing in it.
    EXPECT_TRUE(QDir(Utils::createTempFileOperationsFolderIfneeded() + "/" + dropFolders().first()).isEmpty());
}
