#pragma once
// One painted segment with every brush value in force when it was painted, so that it can be
// drawn again exactly. Points are in the canvas's normalised coordinates: each axis runs from
// -0.5 to 0.5 across the canvas, y downwards.

#include "ColorRGBA.h"
#include "Geometry.h"

#include <QVariantList>
#include <optional>

class AKPaintStep {
public:
    // Entries in the array form.
    static constexpr int dataCount = 12;

    AKPaintStep() = default;
    AKPaintStep(ColorRGBA color, Point start, Point end, float pointSize, float hardness, bool eraser, float alpha,
                float brushPixelStep, Size backingSize);
    // Nothing when the array is shorter than the array form.
    static std::optional<AKPaintStep> initWithData(const QVariantList& data);

    // The array form: start, end, colour red, green, blue, alpha, point size, hardness, eraser,
    // brush alpha, pixel step, backing size.
    QVariantList data() const;

    ColorRGBA color;
    Point start;
    Point end;
    // Diameter in backing pixels of the canvas as it was when painted.
    float pointSize = 0;
    float hardness = 0;
    bool eraser = false;
    float alpha = 0;
    // Spacing of imprints along the segment, in backing pixels.
    float brushPixelStep = 0;
    // The canvas size in backing pixels when the step was painted.
    Size backingSize;
};
