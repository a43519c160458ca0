/*
 * Turns left-button drags into session steps in normalised coordinates and draws the session as a
 * cached CPU replay scaled over the widget. A release snapshots the whole drawing for undo. Crop,
 * resize and rotation rewrite the stored steps through mutableSteps, which bumps the rewrite
 * revision so the next paint replays everything.
 */
#include "AKPaintView.h"

#include "AKPaintControl.h"
#include "AKPaintSnapshot.h"
#include "StrokeReplay.h"
#include "UndoManager.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

AKPaintView::AKPaintView(QWidget* parent) : QWidget(parent), paintSession_(new AKPaintSession(this))
{
    connect(paintSession_, &AKPaintSession::cleared, this, [this] {
        sessionPrevDataArray_.clear();
        update();
    });
}

UndoManager* AKPaintView::undoManager()
{
    return UndoManager::ofWindow(this);
}

void AKPaintView::removeAllUndoActions()
{
    undoManager()->removeAllActionsWithTarget(this);
}

Size AKPaintView::backingSize() const
{
    const double ratio = devicePixelRatioF();
    return {width() * ratio, height() * ratio};
}

Point AKPaintView::normalised(const QPointF& position) const
{
    // Example: in a 200×100 widget, position (50, 75) becomes (-0.25, 0.25); callers first check
    // that each side is at least one pixel.
    return {position.x() / width() - 0.5, position.y() / height() - 0.5};
}

AKPaintStep AKPaintView::paintStepFromPoint_toPoint(Point from, Point to) const
{
    return {brushColor_, from, to, pointSize_, hardness_, eraser_, pointAlpha_, brushPixelStep_, backingSize()};
}

void AKPaintView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || isTooSmallToPaint())
        return;
    firstLocation_ = normalised(event->position());
}

void AKPaintView::mouseMoveEvent(QMouseEvent* event)
{
    if (isTooSmallToPaint() || !(event->buttons() & Qt::LeftButton))
        return;
    const Point location = normalised(event->position());
    // Each move adds a segment from the previous position to this one, which then becomes the next
    // start; a press with no move adds nothing.
    paintSession_->addStep(paintStepFromPoint_toPoint(firstLocation_, location));
    firstLocation_ = location;
    update();
}

void AKPaintView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    updatePaintCanvasBySessionDataArray(paintSession_->dataArray());
}

void AKPaintView::updatePaintCanvasBySessionDataArray(const QVariantList& dataArray)
{
    UndoManager* undo = undoManager();
    const bool restoring = undo->isUndoing() || undo->isRedoing();
    // Registered during an undo, this lands on the redo stack: one method serves both ways.
    undo->registerUndo(this, [this, previous = sessionPrevDataArray_] { updatePaintCanvasBySessionDataArray(previous); });
    paintSession_->setDataArray(dataArray);
    sessionPrevDataArray_ = dataArray;
    // Only on undo or redo; a fresh stroke keeps the brush that the controls set.
    if (restoring)
        adoptBrushOfLastStep();
    update();
}

void AKPaintView::adoptBrushOfLastStep()
{
    const auto& steps = paintSession_->steps();
    if (steps.empty())
        return;
    const AKPaintStep& last = steps.back();
    brushColor_ = last.color;
    eraser_ = last.eraser;
    hardness_ = last.hardness;
    pointAlpha_ = last.alpha;
    brushPixelStep_ = last.brushPixelStep;
    pointSize_ = last.pointSize * StrokeReplay::replayScale(last, backingSize());
    brush_ = AKPaintControl::brushImageWithHardness_eraser_alpha(last.hardness, last.eraser, last.alpha);
}

QImage AKPaintView::drawWithSize(Size size)
{
    const auto& session = *paintSession_;
    // A picture at the same size and revision is reused as is; at the same size with only appended
    // steps, just the new steps are stamped on it; anything else replays every step.
    if (!rendered_.isNull() && size == renderedSize_ && session.revision() == renderedRevision_)
        return rendered_;
    // While the user paints, steps are only added: stamping the new ones over the last picture
    // gives what a full replay would, at the cost of the new steps alone.
    const bool onlyAdded = !rendered_.isNull() && size == renderedSize_
        && session.rewriteRevision() <= renderedRevision_ && session.steps().size() >= renderedStepCount_;
    if (onlyAdded) {
        StrokeReplay(session.steps(), size, renderedStepCount_)
            .paint(rendered_.bits(), rendered_.bytesPerLine(), rendered_.rect());
    } else {
        rendered_ = AKPaintSnapshot::replay(session.steps(), size);
    }
    renderedSize_ = size;
    renderedRevision_ = session.revision();
    renderedStepCount_ = session.steps().size();
    return rendered_;
}

void AKPaintView::paintEvent(QPaintEvent*)
{
    // Replayed at backing size and scaled into the logical rect: on a 2× screen, a 300×200 widget
    // replays at 600×400.
    const QImage picture = drawWithSize(backingSize());
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), picture);
}

void AKPaintView::refreshWithCropFrame(const Rect& cropFrame)
{
    const double w = width();
    const double h = height();
    if (cropFrame.width() < 1 || cropFrame.height() < 1 || w < 1 || h < 1)
        return;
    // The steps are y down: measure the crop's top from the canvas's top.
    const double top = h - cropFrame.maxY();
    const auto remap = [&](Point p) {
        // Example: with width 200 and a crop starting at x 50 with width 100, a point at x 0 sits
        // at pixel 100, giving (100 − 50) / 100 − 0.5 = 0.
        return Point{((p.x + 0.5) * w - cropFrame.minX()) / cropFrame.width() - 0.5,
                     ((p.y + 0.5) * h - top) / cropFrame.height() - 0.5};
    };
    for (AKPaintStep& step : paintSession_->mutableSteps()) {
        step.start = remap(step.start);
        step.end = remap(step.end);
    }
    // Backing sizes scale by the crop's share of each side; a crop of half the width gives sx 0.5.
    refreshStepsSizeWithSx_sy(float(cropFrame.width() / w), float(cropFrame.height() / h));
}

void AKPaintView::refreshStepsWithFrameSize(Size previousSize)
{
    if (previousSize.width < 1 || previousSize.height < 1 || width() < 1 || height() < 1)
        return;
    refreshStepsSizeWithSx_sy(float(width() / previousSize.width), float(height() / previousSize.height));
}

void AKPaintView::refreshStepsSizeWithSx_sy(float sx, float sy)
{
    for (AKPaintStep& step : paintSession_->mutableSteps())
        step.backingSize = {step.backingSize.width * sx, step.backingSize.height * sy};
    update();
}

void AKPaintView::rotate90Clockwise(bool clockwise)
{
    // Backing sizes stay: the replay scale uses only their product.
    const auto turn = [clockwise](Point p) { return clockwise ? Point{-p.y, p.x} : Point{p.y, -p.x}; };
    for (AKPaintStep& step : paintSession_->mutableSteps()) {
        step.start = turn(step.start);
        step.end = turn(step.end);
    }
    update();
}

AKPaintSnapshot AKPaintView::snapshotWithSize(Size size) const
{
    // The steps are copied into the snapshot, so later edits to the session do not reach it.
    return {paintSession_->steps(), size};
}
