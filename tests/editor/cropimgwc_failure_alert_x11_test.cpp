// A save the folder refuses, on a real X server with the real alert: one alert over the editor
// names the file and says why, and the editor stays with the image. The screen with the alert is
// kept in the temporary folder (tavrik_failure_alert.png) for a person to look at.

#include "CropImgWCFixture.h"

#include "Defaults.h"
#include "MXButton.h"
#include "ProgressIndicator.h"
#include "ReadOnlyFolder.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using namespace cropimgwc;

TEST(CropImgWCFailureAlert, ARefusedSaveShowsOneAlertNamingTheFileOverTheEditor)
{
    TestHome home;
    Defaults::standard().setBool(Utils::saveImgsToPicsKey, true);
    CropImgWC editor;
    editor.resize(1100, 760);
    editor.show();
    openImage(editor, makePhoto(home, 1800, 1200));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const ReadOnlyFolder refusing(Utils::tavrikFolderInsidePictures());
    if (!refusing.refusesFiles())
        GTEST_SKIP() << "no folder can be made read-only here";

    QStringList shown;
    QImage screen;
    auto* poll = new QTimer(&editor);
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        shown << box->text() + "\n" + box->informativeText();
        QTest::qWait(300);  // drawn on the screen
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        box->buttons().first()->click();
    });
    poll->start(20);
    QTest::mouseClick(editor.saveBtn(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty() && editor.saveProgrIndic()->isHidden(); }, 20000));
    QTest::qWait(500);  // time for a second alert, which must not come
    poll->stop();

    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("landscape.jpg could not be saved\n")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("Nothing could be written in " + refusing.path() + ": the destination is read-only")
                || shown[0].contains(refusing.path() + ": no permission to write into the destination folder"))
        << shown[0].toStdString();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.imgToRotateOrCrop()->image());
    EXPECT_EQ(Utils::totalImgsSaved(), 0);
    const QString file = QDir::temp().filePath("tavrik_failure_alert.png");
    ASSERT_TRUE(screen.save(file));
    std::fprintf(stderr, "screenshot: %s\n", qPrintable(file));
}
