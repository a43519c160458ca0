// The editor under a real window manager (openbox) with a top panel, on the screens people have
// (a laptop's 1366×768, a desktop's 1920×1080 at twice the scale): the frame the window manager
// draws, title bar included, lies inside the work area and clear of the always-on-top drop
// target, with every control in reach and whole, also when the open editor takes the next image;
// and the window manager's close (Alt+F4) with the share panel up ends the panel's modal session
// with the window. A grab of the screen with the framed editor is left in the temporary folder
// (tavrik_editor_openbox_<screen>.png) for a person to look at.

#include "WindowManagerTest.h"

#include "AXStatusItemPopup.h"
#include "CropImgWC.h"
#include "JMModalOverlay.h"
#include "ModalSession.h"
#include "Popover.h"
#include "ShareSteps.h"
#include "StatusItem.h"

#include <QPointer>

namespace {

class EditorUnderWindowManager : public UnderWindowManager {
protected:
    CropImgWC* open(const QString& path)
    {
        CropImgWC* editor = dropIntoEditor(path);
        return editor && framedAndAtRest(editor) ? editor : nullptr;
    }
};

} // namespace

TEST_F(EditorUnderWindowManager, TheFramedEditorLiesInsideTheWorkAreaClearOfTheDropTarget)
{
    SCOPED_TRACE(qPrintable(screenName()));
    const QRect work = workArea();
    // The window manager places the drop target a while after it is shown.
    const QWidget* targetWindow = delegate->statusItemPopup()->statusItem()->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.contains(onScreen(targetWindow)); }, 20000));
    const QRect target = onScreen(targetWindow);

    const struct {
        const char* name;
        QSize size;
    } photos[] = {{"landscape.png", {6000, 4000}}, {"tall.png", {3000, 4500}}, {"panorama.png", {8000, 2000}}};
    for (const auto& photo : photos) {
        SCOPED_TRACE(photo.name);
        CropImgWC* editor = open(writeImage(home.filePath(photo.name), photo.size));
        ASSERT_NE(editor, nullptr);
        expectInsideTheWorkArea(editor);
        EXPECT_FALSE(onScreen(editor).intersects(target)) << "the drop target covers the editor";
    }
    saveScreen("editor");
}

// A second image in the open editor gets the window a first open would give it: sized to the
// image, not left at the size the last image had.
TEST_F(EditorUnderWindowManager, AReusedEditorIsSizedAsAFreshOne)
{
    SCOPED_TRACE(qPrintable(screenName()));
    const struct {
        QSize first, next;
    } pairs[] = {{{3000, 4500}, {800, 600}}, {{800, 600}, {8000, 2000}}, {{6000, 4000}, {1200, 1800}}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(QStringLiteral("%1x%2 then %3x%4")
                         .arg(pair.first.width())
                         .arg(pair.first.height())
                         .arg(pair.next.width())
                         .arg(pair.next.height())
                         .toStdString());
        const QString next = writeImage(home.filePath("next.png"), pair.next);
        QPointer<CropImgWC> editor = open(writeImage(home.filePath("first.png"), pair.first));
        ASSERT_TRUE(editor);
        ASSERT_EQ(open(next), editor.data()) << "the open editor shows the next image";
        const QSize reused = editor->size();
        expectInsideTheWorkArea(editor);
        editor->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor; }, 5000));
        CropImgWC* fresh = open(next);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(reused, fresh->size());
        fresh->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->cropRotateWC() == nullptr; }, 5000));
    }
}

// Alt+F4 pressed as the user does, through the window manager, with the share panel up.
TEST_F(EditorUnderWindowManager, AltF4WithTheSharePanelUpLeavesTavrikAnswering)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is not installed";
    QPointer<CropImgWC> editor = open(writeImage(home.filePath("photo.png"), {1200, 900}));
    ASSERT_TRUE(editor);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));

    bool leftBehind = false;
    QObject guard;
    const bool closed = shareAnd(
        *editor,
        [&] {
            QProcess::execute("xdotool", {"key", "--clearmodifiers", "alt+F4"});
            // A session the close left running would hold this test inside it for good.
            QTimer::singleShot(5000, &guard, [&] {
                leftBehind = ModalSession::modalWindow() != nullptr;
                while (ModalSession::modalWindow())
                    ModalSession::stopModal();
            });
        },
        10000);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(leftBehind);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor || !editor->isVisible(); }, 5000));
    EXPECT_EQ(delegate->cropRotateWC(), nullptr);

    QTest::mouseClick(delegate->statusItemPopup(), Qt::LeftButton);
    ASSERT_NE(delegate->statusItemPopup()->popover(), nullptr);
    EXPECT_TRUE(delegate->statusItemPopup()->popover()->isShown());
}
