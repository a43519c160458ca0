#pragma once
// A flat call-to-action button: a rounded colour-filled background, a highlight colour while
// pressed, padding around its title and a switch for font smoothing. Every MXButton, also one a
// window layout creates, starts with the same defaults; its cell does the drawing.

#include "MXButtonCell.h"

#include <QColor>
#include <QPushButton>

class MXButton : public QPushButton {
    Q_OBJECT
public:
    explicit MXButton(QWidget* parent = nullptr);
    // The defaults, with this colour for both the highlight and the highlighted text.
    explicit MXButton(const QColor& highlightColor, QWidget* parent = nullptr);

    double cornerRadius() const { return cell_.cornerRadius(); }
    void setCornerRadius(double radius);
    QColor backgroundColor() const { return cell_.background(); }
    // Also the palette's button colour, so what the style draws agrees with the rounded fill.
    void setBackgroundColor(const QColor& color);
    QColor highlightColor() const { return cell_.highlightColor(); }
    void setHighlightColor(const QColor& color);
    QColor textColor() const { return cell_.textColor(); }
    void setTextColor(const QColor& color);
    QColor highlightTextColor() const { return cell_.highlightTextColor(); }
    void setHighlightTextColor(const QColor& color);
    EdgeInsets padding() const { return cell_.padding(); }
    void setPadding(EdgeInsets padding);
    bool subpixelAntialiasing() const { return subpixelAntialiasing_; }
    void setSubpixelAntialiasing(bool on);
    // The font titles are drawn in: greyscale-smoothed, without sub-pixel smoothing, when font
    // smoothing is off.
    QFont titleFont() const;
    const MXButtonCell& cell() const { return cell_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MXButtonCell cell_;
    bool subpixelAntialiasing_ = true;
};
