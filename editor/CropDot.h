#pragma once
// One handle of the crop frame: where it sits on the crop rectangle and how a drag on it moves
// and resizes the frame.

#include "Geometry.h"

class CropView;
class QPainter;

class CropDot {
public:
    static CropDot cropDotWithPosition_moveXstep_moveYstep_changeWidthStep_changeHeightStep(
        Point position, float moveXStep, float moveYStep, float changeWidthStep, float changeHeightStep);

    // Fractions of the crop rectangle's width and height; (0, 0) is its bottom-left corner.
    Point position;
    float moveXStep = 0;
    float moveYStep = 0;
    float changeWidthStep = 0;
    float changeHeightStep = 0;

    // The handle's centre in the crop view's own coordinates (y up): on a corner or an edge
    // midpoint of the crop rectangle.
    Point convertToView(const CropView* view) const;
    Rect frameWithOldFrame_deltaX_deltaY(const Rect& oldFrame, float dx, float dy) const;
    // Paints the handle; `painter` draws in the view's Qt coordinates.
    void drawInView(const CropView* view, QPainter& painter) const;
};
