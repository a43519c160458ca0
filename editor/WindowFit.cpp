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
    const QSize placed = window_->size();
    const quint64 placement = ++placements_;
    // The frame drawn may not be the one asked for or remembered, and a busy window manager may
    // frame the window at the size it had when it was made rather than the one asked for since:
    // sized and fitted again once framed, unless placed anew meanwhile.
    whenFramed(window_, [this, area, placed, placement, centre] {
        if (placement != placements_)
            return;
        window_->resize(placed);
        fitMinimumSizeTo(area);
        // Centred again where asked: a window manager that framed it elsewhere has placed it itself.
        keepWindowInside(window_, area, centre);
    });
}
