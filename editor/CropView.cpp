/*
 * Keeps the crop frame at fractional precision, holds moves and resizes inside a bounds rectangle,
 * and hit-tests and draws the eight handles. CropSuper calls prepareForDragWithPoint at a press,
 * calculateFrameWithOldFrame_deltaX_deltaY and setFrame at each move, and finishedDrag at release.
 * The handle picked at the press decides whether every step of that drag moves or resizes. The
 * bounds come from the delegate, else from the parent's rectangle.
 */
#include "CropView.h"

#include "CropViewDelegate.h"
#include "QtGeometry.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

CropView::CropView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

QRectF CropView::exactGeometry() const
{
    // The stored exact frame counts only while its rounded-out rectangle still equals the widget's
    // geometry. If a layout or a direct setGeometry changed the widget, its whole-point geometry
    // wins.
    return exact_.toAlignedRect() == geometry() ? exact_ : QRectF(geometry());
}

Rect CropView::frame() const
{
    const QRectF exact = exactGeometry();
    // Without a parent, the frame's own height stands in for the parent's.
    const double parentHeight = parentWidget() ? parentWidget()->height() : exact.height();
    return fromQtRect(exact, parentHeight);
}

void CropView::setFrame(const Rect& frame)
{
    const double parentHeight = parentWidget() ? parentWidget()->height() : frame.maxY();
    exact_ = toQtRect(frame, parentHeight);
    // The widget covers the exact frame's whole points. paintEvent then shifts its drawing by the
    // fraction left over.
    setGeometry(exact_.toAlignedRect());
    update();
}

Rect CropView::bounds() const
{
    const QRectF exact = exactGeometry();
    return {0, 0, exact.width(), exact.height()};
}

Rect CropView::cropFrame() const
{
    return bounds().insetBy(margin, margin);
}

Rect CropView::cropFrameInParent() const
{
    return frame().insetBy(margin, margin);
}

Rect CropView::boundsFrame()
{
    if (delegate_) {
        const Rect answer = delegate_->boundsFrameForCropView(this);
        // An answer under 1 point on either side is ignored. The parent's rectangle is used
        // instead, and an empty rectangle when there is no parent.
        if (answer.width() >= 1 && answer.height() >= 1)
            return answer;
    }
    if (const QWidget* parent = parentWidget())
        return {0, 0, double(parent->width()), double(parent->height())};
    return {};
}

Rect CropView::ensureInsideBoundsFrame(const Rect& frame)
{
    // The size grows to minimumSide and is never shrunk to fit. The left and bottom edges are
    // pushed inside, then the frame is shifted back off the right and top. Example: bounds 0–100,
    // x 95, width 20 gives x 80. A frame wider than the bounds ends up starting before their left
    // edge.
    const Rect b = boundsFrame();
    const double w = std::max(frame.width(), minimumSide);
    const double h = std::max(frame.height(), minimumSide);
    double x = std::max(frame.minX(), b.minX());
    double y = std::max(frame.minY(), b.minY());
    if (x + w > b.maxX())
        x = b.maxX() - w;
    if (y + h > b.maxY())
        y = b.maxY() - h;
    return {x, y, w, h};
}

namespace {

// A side that the bounds would cut below the minimum is left for the clamp to push inside.
Rect clippedToBounds(Rect r, const Rect& b)
{
    const double left = std::max(r.minX(), b.minX());
    const double right = std::min(r.maxX(), b.maxX());
    // Example: a frame spanning 50–130 against bounds 0–100 becomes 50–100, width 50. A span that
    // would end under 11 points keeps this side unclipped.
    if (right - left >= CropView::minimumSide) {
        r.origin.x = left;
        r.size.width = right - left;
    }
    const double bottom = std::max(r.minY(), b.minY());
    const double top = std::min(r.maxY(), b.maxY());
    if (top - bottom >= CropView::minimumSide) {
        r.origin.y = bottom;
        r.size.height = top - bottom;
    }
    return r;
}

}  // namespace

Rect CropView::calculateFrameWithOldFrame_deltaX_deltaY(const Rect& oldFrame, float dx, float dy)
{
    // No handle was hit at the press, so the whole frame moves with its size unchanged.
    if (!currMovingDot_)
        return ensureInsideBoundsFrame({oldFrame.minX() + dx, oldFrame.minY() + dy, oldFrame.width(), oldFrame.height()});
    // The dragged edges stop at the bounds; pushing the whole frame back inside instead would
    // drag the opposite, untouched edges along.
    Rect resized = currMovingDot_->frameWithOldFrame_deltaX_deltaY(oldFrame, dx, dy);
    // The minimum is applied before clipping, so a handle dragged past the opposite edge still
    // leaves an 11-point frame.
    resized.size = {std::max(resized.width(), minimumSide), std::max(resized.height(), minimumSide)};
    return ensureInsideBoundsFrame(clippedToBounds(resized, boundsFrame()));
}

void CropView::prepareForDragWithPoint(Point point)
{
    // Null when the press missed every handle; the drag then moves the frame.
    currMovingDot_ = clickedDotForPoint(point);
}

const CropDot* CropView::clickedDotForPoint(Point point)
{
    if (isHidden())
        return nullptr;
    for (const CropDot& dot : dots()) {
        const Point centre = dot.convertToView(this);
        // Each handle has a square hit area reaching margin on each side of its centre, in this
        // view's coordinates.
        if (std::abs(centre.x - point.x) <= margin && std::abs(centre.y - point.y) <= margin)
            return &dot;
    }
    return nullptr;
}

const std::vector<CropDot>& CropView::dots()
{
    // Built once. dots_ is never reassigned afterwards, so the pointers handed out by
    // clickedDotForPoint stay valid.
    if (dots_.empty()) {
        // Array order is hit-test and drawing order: where handles overlap the earlier wins.
        const auto dot = &CropDot::cropDotWithPosition_moveXstep_moveYstep_changeWidthStep_changeHeightStep;
        dots_ = {dot({0, 0}, 1, 1, -1, -1),  dot({0, 0.5}, 1, 0, -1, 0), dot({0, 1}, 1, 0, -1, 1),
                 dot({0.5, 0}, 0, 1, 0, -1), dot({0.5, 1}, 0, 0, 0, 1),  dot({1, 0}, 0, 1, 1, -1),
                 dot({1, 0.5}, 0, 0, 1, 0),  dot({1, 1}, 0, 0, 1, 1)};
    }
    return dots_;
}

void CropView::keyPressEvent(QKeyEvent* event)
{
    // Keys belong to the window controller; nothing else in the chain sees them.
    if (delegate_)
        delegate_->eventHappened(event);
    // Accepted even without a delegate, so the key never reaches the parent.
    event->accept();
}

void CropView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(exactGeometry().topLeft() - QPointF(geometry().topLeft()));
    // Half-pixel alignment keeps the 1-point outline on one row of pixels.
    const QRectF outline = toQtRect(cropFrame(), bounds().height()).translated(0.5, 0.5);
    // A light solid line lies under black dashes of 2 on and 2 off, so the outline shows on both
    // dark and light images.
    painter.setPen(QPen(QColor::fromRgbF(0.85f, 0.8f, 0.8f), 1.0));
    painter.drawRect(outline);
    QPen dashes(Qt::black, 1.0);
    dashes.setDashPattern({2.0, 2.0});
    painter.setPen(dashes);
    painter.drawRect(outline);
    for (const CropDot& dot : dots())
        dot.drawInView(this, painter);
}
