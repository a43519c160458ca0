#pragma once
// The transparent canvas that lies over the displayed image. Each mouse-drag event becomes one
// step of the paint session; the picture is the replay of every step, stamped on the CPU.
// Steps are stored in normalised coordinates (-0.5..0.5 on each axis, y down), so the drawing
// follows the image when the canvas is resized, cropped or rotated. The last replay is kept and
// redone only when the steps or the size change, so unrelated repaints cost nothing.
// Undo and redo swap whole-drawing snapshots in the session's array form.

#include "AKPaintSession.h"
#include "AKPaintSnapshot.h"
#include "ColorRGBA.h"
#include "Geometry.h"

#include <QImage>
#include <QVariantList>
#include <QWidget>

class UndoManager;

class AKPaintView : public QWidget {
    Q_OBJECT
public:
    explicit AKPaintView(QWidget* parent = nullptr);

    AKPaintSession* paintSession() const { return paintSession_; }

    // The brush in force for new strokes. Setting it draws nothing, and replaying the drawing
    // never changes it.
    const QImage& brush() const { return brush_; }
    void setBrush(const QImage& brush) { brush_ = brush; }
    ColorRGBA brushColor() const { return brushColor_; }
    void setBrushColor(ColorRGBA color) { brushColor_ = color; }
    // Sprite diameter in backing pixels.
    float pointSize() const { return pointSize_; }
    void setPointSize(float size) { pointSize_ = size; }
    // Sprite spacing in backing pixels.
    float brushPixelStep() const { return brushPixelStep_; }
    void setBrushPixelStep(float step) { brushPixelStep_ = step; }
    float hardness() const { return hardness_; }
    void setHardness(float hardness) { hardness_ = hardness; }
    bool eraser() const { return eraser_; }
    void setEraser(bool eraser) { eraser_ = eraser; }
    float pointAlpha() const { return pointAlpha_; }
    void setPointAlpha(float alpha) { pointAlpha_ = alpha; }

    // The previous mouse position of the current drag, normalised.
    Point firstLocation() const { return firstLocation_; }
    // The session's array form at the last snapshot; empty after `clear`.
    const QVariantList& sessionPrevDataArray() const { return sessionPrevDataArray_; }

    // The window's undo manager.
    UndoManager* undoManager();
    // Forgets this canvas's undo and redo entries; sent when the window shows another image, so
    // strokes of one image can never be undone onto the next.
    void removeAllUndoActions();

    AKPaintStep paintStepFromPoint_toPoint(Point from, Point to) const;
    // Makes `dataArray` the drawing and registers the inverse with the undo manager. After an
    // undo or redo the brush properties take the values of the restored drawing's last step.
    void updatePaintCanvasBySessionDataArray(const QVariantList& dataArray);
    bool hasDrawings() const { return !paintSession_->steps().empty(); }

    // The drawing at a size in pixels, premultiplied RGBA, first row on top.
    QImage drawWithSize(Size size);
    // The canvas size in backing pixels.
    Size backingSize() const;

    // After the image was cropped to `cropFrame`, given in the canvas's own coordinates (y up):
    // the crop rectangle becomes the whole canvas.
    void refreshWithCropFrame(const Rect& cropFrame);
    // After the canvas got a new frame; `previousSize` is the frame size before. Sprites keep
    // their size in pixels on screen.
    void refreshStepsWithFrameSize(Size previousSize);
    void refreshStepsSizeWithSx_sy(float sx, float sy);
    // A quarter turn of every stroke about the canvas centre.
    void rotate90Clockwise(bool clockwise);

    // The drawing as it is now, to be rendered at a size in pixels, on any thread.
    AKPaintSnapshot snapshotWithSize(Size size) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isTooSmallToPaint() const { return width() < 1 || height() < 1; }
    Point normalised(const QPointF& position) const;
    void adoptBrushOfLastStep();

    AKPaintSession* paintSession_;
    QImage brush_;
    ColorRGBA brushColor_;
    float pointSize_ = 0;
    float brushPixelStep_ = 0;
    float hardness_ = 0;
    bool eraser_ = false;
    float pointAlpha_ = 0;
    Point firstLocation_;
    QVariantList sessionPrevDataArray_;

    QImage rendered_;
    Size renderedSize_;
    quint64 renderedRevision_ = 0;
    size_t renderedStepCount_ = 0;
};
