#pragma once
// The crop frame: a rectangle with eight round handles, kept inside a bounds rectangle that its
// delegate supplies. Its geometry is y up; the crop rectangle is the view's bounds inset by
// `margin` on every side, which leaves the half-handles room outside the rectangle. The view
// takes no mouse presses itself: they pass to its parent, the CropSuper, which drives the drag.

#include "CropDot.h"
#include "Geometry.h"

#include <QWidget>
#include <vector>

class CropViewDelegate;

class CropView : public QWidget {
    Q_OBJECT
public:
    static constexpr double margin = 5;
    // A crop rectangle of 1 point plus the two margins.
    static constexpr double minimumSide = 11;

    explicit CropView(QWidget* parent = nullptr);

    CropViewDelegate* delegate() const { return delegate_; }
    // Not owned; the delegate must outlive the view or be reset first.
    void setDelegate(CropViewDelegate* delegate) { delegate_ = delegate; }
    float imgScRatio() const { return imgScRatio_; }
    void setImgScRatio(float ratio) { imgScRatio_ = ratio; }

    // The view's frame in its parent's coordinates (y up); zero origin without a parent. It is
    // kept exactly as set, between whole points: at a small display scale one point is several
    // image pixels, and a typed crop size must not drift to the nearest whole point. The widget
    // itself covers the frame's whole points and draws the frame where it lies within them.
    Rect frame() const;
    void setFrame(const Rect& frame);
    // The view's own rectangle: origin (0, 0), the frame's size.
    Rect bounds() const;

    Rect cropFrame() const;
    // The crop rectangle in the parent's coordinates, exactly where the frame lies: the widget's
    // own coordinates start at a whole point and would move it by up to one point, which at a
    // small display scale is several image pixels.
    Rect cropFrameInParent() const;
    Rect boundsFrame();
    Rect ensureInsideBoundsFrame(const Rect& frame);
    Rect calculateFrameWithOldFrame_deltaX_deltaY(const Rect& oldFrame, float dx, float dy);
    void prepareForDragWithPoint(Point point);
    const CropDot* clickedDotForPoint(Point point);
    bool isChangingSize() const { return currMovingDot_ != nullptr; }
    void finishedDrag() { currMovingDot_ = nullptr; }
    const CropDot* currMovingDot() const { return currMovingDot_; }
    const std::vector<CropDot>& dots();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The exact frame in the parent's Qt coordinates, or the widget's own geometry when that was
    // changed other than through setFrame().
    QRectF exactGeometry() const;

    QRectF exact_;
    CropViewDelegate* delegate_ = nullptr;
    const CropDot* currMovingDot_ = nullptr;
    std::vector<CropDot> dots_;
    float imgScRatio_ = 0;
};
