#include "WindowFit.h"

#include "WidgetFrames.h"

#include <QWidget>

void WindowFit::setMinimumSizes(QSize designedMinimum, QSize compact)
{
    designedMinimum_ = designedMinimum;
    compact_ = compact;
}

void WindowFit::fitMinimumSizeTo(const QRect& area)
{
    window_->setMinimumSize(designedMinimum_.boundedTo(roomForWindowInside(window_, area)).expandedTo(compact_));
}

void WindowFit::placeInside(const QRect& area, bool centre)
{
    fitMinimumSizeTo(area);
    keepWindowInside(window_, area, centre);
    // The frame drawn may not be the one asked for or remembered: fitted again to the real one.
    whenFramed(window_, [this, area] {
        fitMinimumSizeTo(area);
        keepWindowInside(window_, area, false);
    });
}
