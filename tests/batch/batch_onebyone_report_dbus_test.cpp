// The report after the one-by-one sheet writes: a save into Pictures notifies and never reveals,
// whatever the reveal switch says, also for the last image, whose save ends the sheet; a
// conversion through the save panel reports nothing.

#include "OneByOneFixture.h"

#include "HostedNotificationServer.h"
#include "Popover.h"
#include "UserNotifications.h"

#include <QSignalSpy>

using namespace batchtest;

// Registers UserNotification so that the spy's QVariant arguments can be read back with
// value<UserNotification>().
Q_DECLARE_METATYPE(UserNotification)

TEST_F(OneByOneSheetTest, APicturesSaveNotifiesOnceAndRevealsNothing)
{
    // The hosted server records every notification shown, so the test can check summary, body and
    // count.
    HostedNotificationServer service;
    ASSERT_TRUE(service.isRegistered());
    QSignalSpy delivered(&UserNotificationCenter::defaultCenter(), &UserNotificationCenter::notificationDelivered);
    // All three switches are on, so the test shows that a save into Pictures reveals nothing even
    // with the reveal switch on.
    setPreference("saveImgsToPics", true);
    setPreference("revealImgsInFinderSwitch", true);
    setPreference("enableUserNotifWhenDoneSwitch", true);
    const QStringList list = {writeImage(file("in/photo.png"), photoPixels(1200, 1000)),
                              writeImage(file("in/hill.jpg"), photoPixels(1100, 1000), 6)};
    open(list);

    // Converted through the panel: written, and nothing reported.
    sheet->saveToPicturesSwitch()->setOn_animated(false, false);
    // The Pictures switch is off, so the conversion asks the save panel for its destination.
    savePanel->answer = file("out/photo.jpg");
    QTest::mouseClick(sheet->findChild<QAbstractButton*>("convertBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->compressSinglePopOver()->isShown(); }, 10000));
    QTest::mouseClick(sheet->compressSinglePopOver()->contentWidget()->findChild<QAbstractButton*>("convertJpegBtn"),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(savePanel->answer); }, 10000));
    // The short wait gives a late notification or reveal time to arrive before the test checks
    // that there is none.
    QTest::qWait(300);
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_TRUE(workspace->reveals.isEmpty());

    // The Pictures switch is back on for the two saves. The second save, of the last image, ends
    // the sheet.
    sheet->saveToPicturesSwitch()->setOn_animated(true, false);
    saveAndWait();
    ASSERT_TRUE(waitShown(list[1]));
    saveAndWait();
    ASSERT_TRUE(waitReleased());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() >= 2; }, 5000));
    // The extra wait lets any third notification arrive before the exact count of two is checked.
    QTest::qWait(200);
    const auto shown = service.server()->shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].summary, "Image saved!");
    EXPECT_EQ(shown[0].body, "to ..Pictures/Tavrik/photo.png");
    EXPECT_EQ(shown[1].body, "to ..Pictures/Tavrik/hill.jpg");
    // The notification for the last save carries the written path in its userInfo.
    EXPECT_EQ(delivered[1].first().value<UserNotification>().userInfo.value("filePaths").toStringList(),
              QStringList{pictures() + "/hill.jpg"});
    EXPECT_TRUE(workspace->reveals.isEmpty());
    // hill.jpg was written from 1100 × 1000 pixels with orientation 6, so a saved height of 1100
    // means it was saved upright.
    EXPECT_EQ(decode(pictures() + "/hill.jpg").height, 1100) << "the sideways photo is saved upright";
}
