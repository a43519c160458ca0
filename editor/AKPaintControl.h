#pragma once
// The brush settings that the window's controls talk to. It keeps the user's choices and pushes
// the values the canvas draws with (point size, pixel step, brush image) into the canvas.

#include "ColorRGBA.h"

#include <QImage>
#include <QObject>
#include <QPointer>

class AKPaintView;

// A copy of a premultiplied image with every channel scaled by `alpha`.
QImage imageWithAlpha(const QImage& image, float alpha);

class AKPaintControl : public QObject {
    Q_OBJECT
public:
    explicit AKPaintControl(QObject* parent = nullptr);
    explicit AKPaintControl(AKPaintView* paintView, QObject* parent = nullptr);

    // Sent by the window once its interface is built and the canvas connected, so the
    // defaults reach the canvas.
    void awakeFromNib() { loadDefaults(); }
    void loadDefaults();

    float lineWidth() const { return lineWidth_; }
    void setLineWidth(float width);
    ColorRGBA color() const { return color_; }
    void setColor(ColorRGBA color);
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    float hardness() const { return hardness_; }
    void setHardness(float hardness);
    bool eraser() const { return eraser_; }
    void setEraser(bool eraser);
    AKPaintView* paintView() const;
    void setPaintView(AKPaintView* view);

    // A new brush image from the current hardness, eraser and alpha.
    QImage brushImage() const;
    // The brush from the "Brushes" resources, faded by `alpha` unless it is exactly 1; null
    // when the brush cannot be read. One hard round brush serves every hardness.
    static QImage brushImageWithHardness_eraser_alpha(float hardness, bool eraser, float alpha);

private:
    QPointer<AKPaintView> paintView_;
    float lineWidth_ = 0;
    ColorRGBA color_;
    float alpha_ = 0;
    float hardness_ = 0;
    bool eraser_ = false;
};
