// Pictures of the resize pop-over and of the share panel over a photograph, saved for a person to
// look at. The test checks that the panel stands against the window's right edge over the photo
// and that the pop-over shows the image's size.

#include "CropImgWCFixture.h"

#include "JMModalOverlay.h"
#include "ModalSession.h"
#include "Popover.h"
#include "ShareModVC.h"
#include "Sharing.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using namespace cropimgwc;

namespace {

QString saveShot(const QImage& shot, const char* name)
{
    const QString file = QDir::temp().filePath(name);
    shot.save(file);
    std::fprintf(stderr, "screenshot: %s\n", qPrintable(file));
    return file;
}

} // namespace

TEST(CropImgWCShareResizeScreenshot, ResizePopOverAndSharePanelOverAPhoto)
{
    TestHome home;
    Sharing::setLauncher([](const QString&, const QStringList&) { return true; });
    CropImgWC editor;
    editor.resize(1100, 760);
    editor.show();
    openImage(editor, makePhoto(home, 1800, 1200));
    QCoreApplication::processEvents();

    editor.showResizePopOver(editor.resizeImBtn());
    QTest::qWait(300);
    ASSERT_TRUE(editor.resizeimgPopover()->isShown());
    EXPECT_EQ(editor.resizeWTxtFld()->text(), "1800");
    EXPECT_EQ(editor.resizeHtxtFld()->text(), "1200");
    saveShot(editor.resizeimgPopover()->window()->grab().toImage(), "tavrik_resize_popover.png");
    // On a real screen, the pop-over where it hangs beside the window too.
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!screen.isNull())
        saveShot(screen.toImage(), "tavrik_resize_popover_screen.png");
    editor.showResizePopOver(editor.resizeImBtn());

    QImage shot;
    QRect panel;
    auto* poll = new QTimer(&editor);
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        if (!ModalSession::modalWindow())
            return;
        poll->stop();
        poll->deleteLater();
        shot = editor.grab().toImage();
        panel = QRect(editor.shareImgVC()->mapTo(&editor, QPoint(0, 0)), editor.shareImgVC()->size());
        editor.closeVisibleModalOverlay();
    });
    poll->start(10);
    editor.showShareMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shot.isNull() && !editor.modalOverlay()->isShown(); }, 20000));
    saveShot(shot, "tavrik_share_panel.png");
    Sharing::setLauncher({});

    EXPECT_EQ(panel.right(), editor.width() - 1);
    EXPECT_EQ(panel.width(), editor.shareImgVC()->width());
    // Left of the panel the photo shows untinted: its sky is blue.
    const QColor sky = shot.pixelColor(editor.width() / 3, editor.height() / 4);
    EXPECT_GT(sky.blue(), sky.red());
}
