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
