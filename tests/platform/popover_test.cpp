#include "Popover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Anchored {
    QWidget anchor{nullptr, Qt::Tool | Qt::FramelessWindowHint};
    QWidget* content = new QWidget;
    Popover popover;

    explicit Anchored(QPoint at)
    {
        anchor.setGeometry(QRect(at, QSize(22, 22)));
        anchor.show();
        content->setFixedSize(220, 110);
        popover.setContentWidget(content);
        popover.setAnimates(false);
    }
    QRect shownAt(Popover::Edge edge)
    {
        popover.showRelativeToRect(Rect(0, 0, 22, 22), &anchor, edge);
        return popover.window()->frameGeometry();
    }
};

} // namespace

TEST(Popover, HangsOnItsEdgeTurnsWhereThereIsNoRoomAndStaysOnScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Anchored topRight(QPoint(screen.right() - 22, screen.top()));

    const QRect below = topRight.shownAt(Popover::Edge::MinY);
    EXPECT_GT(below.top(), topRight.anchor.geometry().bottom());
    EXPECT_TRUE(screen.contains(below));
    topRight.popover.close();
    EXPECT_FALSE(topRight.popover.isShown());

    // No room above a status item at the top of the screen: it opens below instead.
    const QRect turned = topRight.shownAt(Popover::Edge::MaxY);
    EXPECT_GT(turned.top(), topRight.anchor.geometry().bottom());
    EXPECT_TRUE(screen.contains(turned));

    Anchored middle(screen.center());
    const QRect above = middle.shownAt(Popover::Edge::MaxY);
    EXPECT_LT(above.bottom(), middle.anchor.geometry().top());
}

TEST(Popover, TakesItsContentsSizeAndScrollsWhereNeitherSideHasRoomForIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Anchored item(QPoint(screen.right() - 22, screen.top() + 40));
    EXPECT_EQ(item.shownAt(Popover::Edge::MinY).size(), QSize(222, 112)) << "the content and the edge";
    item.popover.close();

    // A panel taller than the screen under a status item: it keeps clear of the item and on the
    // screen, and its content keeps its height, scrolling.
    item.content->setFixedSize(220, screen.height());
    const QRect shown = item.shownAt(Popover::Edge::MinY);
    EXPECT_GT(shown.top(), item.anchor.geometry().bottom()) << "laid over the item";
    EXPECT_TRUE(screen.contains(shown));
    EXPECT_EQ(item.content->height(), screen.height());
    EXPECT_GT(shown.width(), 222) << "no room for the scroll bar";
}
