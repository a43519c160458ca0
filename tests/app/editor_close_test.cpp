// Closing the editor while its share panel is up, the ways a user closes a window: the window
// manager's close (title-bar x, Alt+F4) and Ctrl+W. The window goes with every modal session it
// owns, and Tavrik is left taking drops and opening its panel.

#include "StartedAppTest.h"

#include "AXStatusItemPopup.h"
#include "CropImgWC.h"
#include "JMModalOverlay.h"
#include "ModalSession.h"
#include "Popover.h"
#include "ShareModVC.h"
#include "ShareSteps.h"

#include <QCloseEvent>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QWindow>
#include <QtTest/QTest>

namespace {

class EditorCloseTest : public StartedAppTest {
protected:
    // A file dragged from the file manager onto the drop target, through the events a drop makes.
    bool dragOntoTarget(const QString& path)
    {
        AXStatusItemPopup* target = delegate->statusItemPopup();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return enter.isAccepted() && drop.isAccepted();
    }
};

TEST_F(EditorCloseTest, ClosingTheEditorWithItsSharePanelUpLeavesTavrikTakingDropsAndOpeningItsPanel)
{
    const struct {
        const char* name;
        std::function<void(CropImgWC*)> close;
    } ways[] = {
        {"window manager's close",
         [](CropImgWC* editor) {
             // What the window manager's close button and Alt+F4 deliver.
             QCloseEvent close;
             QCoreApplication::sendEvent(editor->windowHandle(), &close);
         }},
        {"Ctrl+W on the panel",
         [](CropImgWC* editor) {
             QTest::keyClick(editor->shareImgVC()->findChild<QPushButton*>(), Qt::Key_W, Qt::ControlModifier);
         }},
    };
    int opened = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const QString path = writeImage(home.filePath(QStringLiteral("photo%1.png").arg(++opened)), {1200, 900});
        ASSERT_TRUE(dragOntoTarget(path));
        QPointer<CropImgWC> editor = editorShowing(path);
        ASSERT_TRUE(editor);

        bool sessionEndedWithWindow = false;
        const bool overlayClosed = shareAnd(
            *editor,
            [&] {
                way.close(editor);
                sessionEndedWithWindow = ModalSession::modalWindow() == nullptr;
                // A session left behind would hold this test inside it for good.
                while (ModalSession::modalWindow())
                    ModalSession::stopModal();
            },
            5000);
        EXPECT_TRUE(sessionEndedWithWindow);
        EXPECT_TRUE(overlayClosed);
        EXPECT_TRUE(!editor || !editor->isVisible());
        EXPECT_EQ(delegate->cropRotateWC(), nullptr) << "the editor did not say it closed";

        // Tavrik still answers: a drop opens the next image, a click opens the panel.
        const QString next = writeImage(home.filePath(QStringLiteral("next%1.png").arg(opened)), {1200, 900});
        EXPECT_TRUE(dragOntoTarget(next));
        CropImgWC* reopened = editorShowing(next);
        EXPECT_NE(reopened, nullptr);
        if (reopened)
            reopened->close();
        QTest::mouseClick(delegate->statusItemPopup(), Qt::LeftButton);
        ASSERT_NE(delegate->statusItemPopup()->popover(), nullptr);
        EXPECT_TRUE(delegate->statusItemPopup()->popover()->isShown());
        QTest::mouseClick(delegate->statusItemPopup(), Qt::LeftButton);
        QTest::qWait(50);
    }
}

} // namespace
