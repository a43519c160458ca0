#pragma once
// The background view that holds the crop frame. It takes the mouse presses: one inside the
// crop view's frame starts a drag that moves the whole frame or, on a handle, resizes it.
// Every drag step is computed from the press, never from the step before.

#include "ColorRGBA.h"
#include "Geometry.h"

#include <QPointer>
#include <QWidget>

class CropView;

class CropSuper : public QWidget {
    Q_OBJECT
public:
    explicit CropSuper(QWidget* parent = nullptr);

    // Must be a direct child: its frame is compared with points in this view's coordinates.
    CropView* cropV() const { return cropV_; }
    void setCropV(CropView* view) { cropV_ = view; }
    ColorRGBA imgggColor() const { return imgggColor_; }
    void setImgggColor(ColorRGBA color) { imgggColor_ = color; }

    bool isCropDragging() const { return isCropDragging_; }
    Point beginDragLoc() const { return beginDragLoc_; }
    Rect beginFrame() const { return beginFrame_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Point locationOf(const QMouseEvent* event) const;

    QPointer<CropView> cropV_;
    ColorRGBA imgggColor_;
    bool isCropDragging_ = false;
    Point beginDragLoc_;
    Rect beginFrame_;
};
