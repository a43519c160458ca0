// Pictures of the panel under the status item, the coloured button in its states, each intro
// slide and the rating and tell-a-friend windows, as a user sees them. The grabs are saved for a
// person to look at; the checks make sure each reached the screen in one piece.

#include "StartedAppTest.h"

#include "AXStatusItemPopup.h"
#include "MIHSliderView.h"
#include "MXButton.h"
#include "Popover.h"
#include "PopMenuContentViewController.h"
#include "RateQZWC.h"
#include "StatusItem.h"
#include "TavrikIntroSliderWC.h"
#include "TellaFriendWC.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>
#include <QtTest/QTest>

namespace {

// Writes the grab as `tavrik_<name>.png` in the system temp folder and prints the path to stderr
// so a person can find it. A failed save is recorded by `EXPECT` and the test goes on; callers
// ignore the returned path.
QString save(const QImage& shot, const char* name)
{
    const QString file = QDir::temp().filePath(QStringLiteral("tavrik_%1.png").arg(name));
    EXPECT_TRUE(shot.save(file));
    std::fprintf(stderr, "screenshot: %s\n", qPrintable(file));
    return file;
}

// Runs the event loop for the given time so showing, layout and animation finish before a grab;
// 400 ms unless a shorter wait is given.
void settle(int ms = 400)
{
    QTest::qWait(ms);
}

using PanelScreenshot = StartedAppTest;

} // namespace

TEST_F(PanelScreenshot, PanelHangsUnderTheStatusItemWithAnEdge)
{
    AXStatusItemPopup* item = delegate->statusItemPopup();
    // Shown without animation so the frame is already final after `settle`.
    item->showPopoverAnimated(false);
    settle();
    QWidget* panelWindow = item->popover()->window();
    ASSERT_TRUE(panelWindow->isVisible());
    const QRect itemFrame = item->statusItem()->window()->frameGeometry();
    const QRect panelFrame = panelWindow->frameGeometry();
    // The panel's top may sit one pixel above the item's bottom edge; it must also span the item's
    // horizontal centre.
    EXPECT_GE(panelFrame.top(), itemFrame.bottom() - 1) << "the panel hangs below the item";
    EXPECT_LE(panelFrame.left(), itemFrame.center().x());
    EXPECT_GE(panelFrame.right(), itemFrame.center().x());

    // Window id 0 grabs the whole primary screen, so the saved picture shows the panel in place
    // under the item.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    save(screen, "panel_screen");
    const QImage panel = item->viewController()->grab().toImage();
    save(panel, "panel");
    // Compares the leftmost column with one four pixels in, at half height; a flat fill with no
    // edge drawn would give the same colour at both.
    const QColor edge = panel.pixelColor(0, panel.height() / 2);
    const QColor inside = panel.pixelColor(4, panel.height() / 2);
    EXPECT_NE(edge, inside) << "the panel has a visible edge";

    auto* controller = static_cast<PopMenuContentViewController*>(item->viewController());
    // Calls the options handler with the button found by object name, as a click on it would.
    controller->optionsButtonPressed(controller->findChild<QWidget*>("optionsBtn"));
    settle();
    save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "panel_options");
    EXPECT_TRUE(controller->optionsSubMenu()->isVisible());
    EXPECT_TRUE(item->popover()->isShown()) << "the menu keeps the pop-over open";
    // Closes the menu so it does not outlast the test.
    controller->optionsSubMenu()->close();
}

TEST(ButtonScreenshot, CallToActionInItsStates)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    const char* titles[] = {"Default", "Styled", "Pressed", "No text colour", "Smoothing off"};
    QList<MXButton*> buttons;
    for (const char* title : titles) {
        auto* button = new MXButton;
        button->setText(title);
        button->setMinimumSize(120, 30);
        layout->addWidget(button);
        buttons.append(button);
    }
    // Buttons 1, 2 and 4 get identical styling, so any difference between them comes only from the
    // state set below.
    for (MXButton* styled : {buttons[1], buttons[2], buttons[4]}) {
        styled->setHighlightColor(QColor::fromRgbF(0.0f, 0.8f, 0.3f, 0.7f));
        styled->setBackgroundColor(QColor::fromRgbF(0.5f, 0.8f, 0.0f, 0.9f));
        styled->setCornerRadius(7.0);
        QPalette white = styled->palette();
        white.setColor(QPalette::ButtonText, Qt::white);
        styled->setPalette(white);
    }
    buttons[2]->setDown(true);
    buttons[3]->setTextColor(QColor());
    buttons[4]->setSubpixelAntialiasing(false);
    row.show();
    settle(100);
    const QImage shot = row.grab().toImage();
    save(shot, "mxbutton_states");
    // Four pixels in and fifteen down from the top-left lies in the padding at mid-height of a
    // 30-pixel button. Buttons 1 and 2 differ only in being pressed, so different colours there
    // mean the highlight is drawn.
    const QPoint styledPadding = buttons[1]->geometry().topLeft() + QPoint(4, 15);
    const QPoint pressedPadding = buttons[2]->geometry().topLeft() + QPoint(4, 15);
    EXPECT_NE(shot.pixelColor(styledPadding), shot.pixelColor(pressedPadding)) << "pressed shows the highlight";
}

TEST(IntroScreenshot, EachSlideAndTheSmallWindows)
{
    TestHome home;
    TavrikIntroSliderWC intro;
    intro.show();
    settle(100);
    // Shows slide 0 and then slide 1, saving each and checking that the slider reports the
    // matching slide view.
    for (int i : {0, 1}) {
        intro.sliderView()->displaySlideAtIndex(i);
        settle();
        const QImage shot = intro.grab().toImage();
        save(shot, i == 0 ? "intro_slide1" : "intro_slide2");
        EXPECT_EQ(intro.sliderView()->displayedSlide(), i == 0 ? intro.slide1V() : intro.slide2V());
    }
    // The rating and tell-a-friend windows are only saved for viewing; nothing in them is checked.
    RateQZWC rate;
    rate.show();
    settle(100);
    save(rate.grab().toImage(), "rate");
    TellaFriendWC tell;
    tell.show();
    settle(100);
    save(tell.grab().toImage(), "tellafriend");
}
