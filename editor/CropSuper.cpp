/*
 * Turns mouse drags on the background into moves and resizes of the crop frame. A press inside the
 * crop view's frame records the press point and the frame, and asks the crop view which handle, if
 * any, lies under it. Each move sends the offset from that press to the crop view, which computes
 * the new frame, and then the delegate is told. Release ends the drag. Presses outside the frame
 * go on to QWidget.
 */
#include "CropSuper.h"

#include "CropView.h"
#include "CropViewDelegate.h"
#include "QtGeometry.h"

#include <QMouseEvent>

CropSuper::CropSuper(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

// Qt gives positions with y down; this view's height turns them into y-up points.
Point CropSuper::locationOf(const QMouseEvent* event) const
{
    return fromQtPoint(event->position(), height());
}

void CropSuper::mousePressEvent(QMouseEvent* event)
{
    const Point p = locationOf(event);
    if (!cropV_ || !cropV_->frame().contains(p)) {
        QWidget::mousePressEvent(event);
        return;
    }
    isCropDragging_ = true;
    beginFrame_ = cropV_->frame();
    // The point is made relative to the frame's bottom-left corner so the crop view can test it
    // against its handles in its own coordinates.
    cropV_->prepareForDragWithPoint({p.x - beginFrame_.minX(), p.y - beginFrame_.minY()});
    beginDragLoc_ = p;
}

void CropSuper::mouseMoveEvent(QMouseEvent* event)
{
    if (!isCropDragging_ || !cropV_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const Point p = locationOf(event);
    const auto dx = float(p.x - beginDragLoc_.x);
    const auto dy = float(p.y - beginDragLoc_.y);
    cropV_->setFrame(cropV_->calculateFrameWithOldFrame_deltaX_deltaY(beginFrame_, dx, dy));
    cropV_->update();
    if (CropViewDelegate* delegate = cropV_->delegate())
        delegate->draggedCroppedView();
}

void CropSuper::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isCropDragging_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (cropV_)
        cropV_->finishedDrag();
    isCropDragging_ = false;
}

void CropSuper::focusInEvent(QFocusEvent* event)
{
    // Repainted on each focus change, gained or lost.
    update();
    QWidget::focusInEvent(event);
}

void CropSuper::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}
