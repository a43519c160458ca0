/*
 * Holds the brush settings and, whenever one changes and a canvas is attached, pushes the derived
 * values to it: colour, alpha, hardness, eraser, point size, pixel step and brush image. Without a
 * canvas the setters only store values, which reach the canvas only when loadDefaults runs again
 * or a setter is called after setPaintView.
 */
#include "AKPaintControl.h"

#include "AKPaintView.h"

#include <QFile>
#include <algorithm>
#include <cmath>

QImage imageWithAlpha(const QImage& image, float alpha)
{
    QImage faded = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Alpha outside 0..1 is clamped; because the image is premultiplied, scaling all four channels
    // alike fades it without shifting its colour.
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    for (int y = 0; y < faded.height(); ++y) {
        uchar* row = faded.scanLine(y);
        for (int i = 0; i < faded.width() * 4; ++i)
            row[i] = uchar(std::lround(row[i] * a));
    }
    return faded;
}

// Read once: every replay asks for the brush again. (File scope: the resource initialiser
// cannot be declared inside a namespace.)
static const QImage& hardRoundBrush()
{
    static const QImage brush = [] {
        Q_INIT_RESOURCE(brushes);
        QFile file(QStringLiteral(":/Brushes/Brush_hardness_%1.png").arg(100));
        // A missing resource yields a null image, and that null stays cached for the life of the
        // program.
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        return QImage::fromData(file.readAll(), "PNG").convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }();
    return brush;
}

AKPaintControl::AKPaintControl(QObject* parent) : QObject(parent)
{
    loadDefaults();
}

AKPaintControl::AKPaintControl(AKPaintView* paintView, QObject* parent) : QObject(parent), paintView_(paintView)
{
    loadDefaults();
}

AKPaintView* AKPaintControl::paintView() const
{
    return paintView_;
}

void AKPaintControl::setPaintView(AKPaintView* view)
{
    paintView_ = view;
}

void AKPaintControl::loadDefaults()
{
    // Order matters: setLineWidth reads hardness_, so hardness must be set before the width.
    setEraser(false);
    setColor(ColorRGBA::opaqueGreen());
    setAlpha(1.0f);
    setHardness(1.0f);
    setLineWidth(5.0f);
}

void AKPaintControl::setEraser(bool eraser)
{
    eraser_ = eraser;
    if (paintView_)
        paintView_->setEraser(eraser);
}

void AKPaintControl::setColor(ColorRGBA color)
{
    color_ = color;
    if (paintView_)
        paintView_->setBrushColor(color);
}

void AKPaintControl::setAlpha(float alpha)
{
    alpha_ = alpha;
    if (paintView_) {
        paintView_->setPointAlpha(alpha);
        paintView_->setBrush(brushImage());
    }
}

void AKPaintControl::setHardness(float hardness)
{
    hardness_ = hardness;
    if (paintView_) {
        paintView_->setHardness(hardness);
        paintView_->setBrush(brushImage());
    }
}

void AKPaintControl::setLineWidth(float width)
{
    lineWidth_ = width;
    // A soft brush spreads wider than a hard one of the same width.
    const auto pointSize = float(((1 - double(hardness_)) * 0.6 + 1.02) * double(width));
    if (paintView_) {
        paintView_->setPointSize(pointSize);
        // Example: hardness 0 and width 5 give a point size of (0.6 + 1.02) × 5 = 8.1 and a step
        // of 0.81; hardness 1 gives 5.1 and 0.51.
        paintView_->setBrushPixelStep(float(double(pointSize) * 0.1));
        paintView_->setBrush(brushImage());
    }
}

QImage AKPaintControl::brushImage() const
{
    return brushImageWithHardness_eraser_alpha(hardness_, eraser_, alpha_);
}

QImage AKPaintControl::brushImageWithHardness_eraser_alpha(float, bool, float alpha)
{
    const QImage& brush = hardRoundBrush();
    // Exactly 1 returns the cached brush itself; any other alpha produces a faded copy.
    if (alpha == 1.0f || brush.isNull())
        return brush;
    return imageWithAlpha(brush, alpha);
}
