// The report after an editor write: a reveal or else a notification, never both, nothing after a
// failed write; and the saved-images count with its milestone.

#include "Defaults.h"
#include "EditorSaveReport.h"
#include "HostedNotificationServer.h"
#include "FakeWorkspace.h"
#include "TestHome.h"
#include "UserNotifications.h"
#include "Utils.h"

#include <QSignalSpy>
#include <QTest>

using EditorOutput::WriteResult;
using EditorSaveReport::ReportSwitches;

namespace {

// Each test gets its own hosted notification server and a fake workspace whose record collects
// reveal requests; TearDown clears the shared workspace so no later test reaches this record.
class EditorSaveReportTest : public FreshHomeTest {
protected:
    void SetUp() override
    {
        service = std::make_unique<HostedNotificationServer>();
        fake = service->server();
        // Without a registered server nothing posted could arrive, and every notification check
        // below would fail for that reason alone.
        ASSERT_TRUE(service->isRegistered());
        workspace = &FakeWorkspace::install();
    }
    void TearDown() override { Workspace::setShared(nullptr); }

    // What the notification server has been shown once `count` notifications were delivered, and
    // a moment for anything posted by mistake to arrive.
    QList<FakeNotificationServer::Shown> shownAfter(QSignalSpy& delivered, int count)
    {
        // With a count of 0 this returns at once, so the 200 ms wait after it is what gives a
        // wrongly posted notification time to show up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return delivered.size() >= count; }, 5000));
        QTest::qWait(200);
        return fake->shown();
    }

    FakeNotificationServer* fake = nullptr;
    std::unique_ptr<HostedNotificationServer> service;
    FakeWorkspace::Record* workspace = nullptr;
};

} // namespace

// Lets the spy's recorded arguments be read back with value<UserNotification>() further down.
Q_DECLARE_METATYPE(UserNotification)

TEST_F(EditorSaveReportTest, ARevealOrElseANotificationAndNothingAfterAFailedWrite)
{
    const QString pictures = Utils::tavrikFolderInsidePictures() + "/photo.png";
    const QString desktop = Utils::getDesktopFolderPath() + "/photo.png";
    struct Case {
        WriteResult result;
        ReportSwitches switches;
        bool reveals;
        bool notifies;
    };
    // Reading the table: a failed write reports nothing whatever the switches; with both switches
    // on a Pictures path is revealed; with only the second on, a notification is shown; with both
    // off, nothing. Here one reveal and two notifications are expected.
    const Case cases[] = {
        {{true, pictures, "Image saved!"}, {true, true}, true, false},
        {{true, desktop, "Image saved!"}, {true, true}, false, false},  // never the Desktop, and no notification either
        {{true, pictures, "Image saved!"}, {false, true}, false, true},
        {{true, desktop, "Saved as PDF!"}, {false, true}, false, true},
        {{true, pictures, "Image saved!"}, {false, false}, false, false},
        {{false, pictures, ""}, {true, true}, false, false},
        {{false, pictures, ""}, {false, true}, false, false},
    };
    QSignalSpy delivered(&UserNotificationCenter::defaultCenter(), &UserNotificationCenter::notificationDelivered);
    QList<QStringList> reveals;
    // Pointers into cases stay valid because the array lives until the end of the test.
    QList<const Case*> notifying;
    for (const Case& c : cases) {
        EditorSaveReport::reportCompletion(c.result, c.switches);
        if (c.reveals)
            reveals << QStringList{c.result.path};
        if (c.notifies)
            notifying << &c;
    }
    // Checked before any waiting, so each reveal must already be recorded when reportCompletion
    // returns.
    EXPECT_EQ(workspace->reveals, reveals);

    const auto shown = shownAfter(delivered, int(notifying.size()));
    // Asserted rather than expected, so that indexing shown[i] and notifying[i] below stays in
    // bounds.
    ASSERT_EQ(shown.size(), notifying.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].summary, notifying[i]->result.title);
        EXPECT_EQ(shown[i].body, EditorSaveReport::notificationBody(notifying[i]->result.path));
        EXPECT_EQ(shown[i].actions.last(), "Show");
        // The delivered notification carries its file as a one-item list under "filePaths", in the
        // same order as the calls.
        EXPECT_EQ(delivered[i].first().value<UserNotification>().userInfo.value("filePaths").toStringList(),
                  QStringList{notifying[i]->result.path});
    }
    // Worked example of the body: the leading "/Users/u/" is dropped and "to .." is put in front.
    EXPECT_EQ(EditorSaveReport::notificationBody("/Users/u/Pictures/Tavrik/photo.png"), "to ..Pictures/Tavrik/photo.png");
}

TEST_F(EditorSaveReportTest, EverySavedImageCountsAndTheFiftiethCallsForATellAFriend)
{
    QSignalSpy delivered(&UserNotificationCenter::defaultCenter(), &UserNotificationCenter::notificationDelivered);
    // Starting at 48, the second call reaches exactly 50 and the third goes past it.
    Defaults::standard().setValue("totalImgsSaved", 48);
    EditorSaveReport::countSavedImage();
    EXPECT_EQ(Utils::totalImgsSaved(), 49);
    // Nothing may be shown at 49.
    EXPECT_TRUE(shownAfter(delivered, 0).isEmpty());
    EditorSaveReport::countSavedImage();
    EXPECT_EQ(Utils::totalImgsSaved(), 50);
    // Goes to 51; the assert below shows that passing 50 adds no second notification.
    EditorSaveReport::countSavedImage();
    const auto shown = shownAfter(delivered, 1);
    ASSERT_EQ(shown.size(), 1) << "at exactly 50 only";
    EXPECT_EQ(shown[0].summary, "You've edited over 50 images with Tavrik!");
}
