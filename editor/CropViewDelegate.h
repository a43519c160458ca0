#pragma once
// What a crop frame asks of the window that owns it.

#include "Geometry.h"

class CropView;
class QKeyEvent;

class CropViewDelegate {
public:
    virtual ~CropViewDelegate() = default;
    // The rectangle, in the coordinates of the crop view's parent (y up), that the crop view's
    // frame must stay inside.
    virtual Rect boundsFrameForCropView(CropView* cropView) = 0;
    // Sent after every drag step that moved or resized the crop view.
    virtual void draggedCroppedView() = 0;
    // Every key press that reaches the crop view.
    virtual void eventHappened(QKeyEvent* event) = 0;
};
