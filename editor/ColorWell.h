#pragma once
// A colour swatch button: a click opens the colour chooser, and a chosen colour becomes the
// well's colour.

#include "ColorRGBA.h"

#include <QToolButton>

class ColorWell : public QToolButton {
    Q_OBJECT
public:
    explicit ColorWell(QWidget* parent = nullptr);

    ColorRGBA color() const { return color_; }
    // Setting the colour from code does not emit colorChosen.
    void setColor(ColorRGBA color);

Q_SIGNALS:
    void colorChosen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();

    ColorRGBA color_ = ColorRGBA::opaqueGreen();
};
