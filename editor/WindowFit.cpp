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
    const QSize room = roomForWindowInside(window_, area);
    // The compact layout counts only where the designed one does not fit: it may be wider where
    // it is lower.
    const bool designedFits = designedMinimum_.width() <= room.width() && designedMinimum_.height() <= room.height();
    window_->setMinimumSize(designedFits ? designedMinimum_ : designedMinimum_.boundedTo(room).expandedTo(compact_));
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
