#pragma once
// How an MXButton draws: a rounded, colour-filled bezel, the image and the title inside the
// padding (side by side, image first, centred together), and while pressed a rounded highlight
// fill over them with the title again on top.

#include <QColor>
#include <QRectF>
#include <QSizeF>

class QAbstractButton;
class QPainter;

// Inner padding around a button's title, in points.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

class MXButtonCell {
public:
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    QColor background() const { return background_; }
    void setBackground(const QColor& color) { background_ = color; }
    QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor& color) { highlightColor_ = color; }
    // Stored for the button's owner; the title keeps the colour of the button's text palette.
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color) { textColor_ = color; }
    QColor highlightTextColor() const { return highlightTextColor_; }
    void setHighlightTextColor(const QColor& color) { highlightTextColor_ = color; }
    EdgeInsets padding() const { return padding_; }
    void setPadding(EdgeInsets padding) { padding_ = padding; }

    // One frame of the button, bezel first; titles are set in the painter's font.
    void drawWithFrame(QPainter& painter, const QRectF& frame, const QAbstractButton& view) const;
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame) const;
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const QAbstractButton& view) const;
    // Draws the title only while not highlighted and with a text colour set; answers the rect
    // drawn in, empty when nothing was drawn.
    QRectF drawTitle(QPainter& painter, const QRectF& frame, const QAbstractButton& view) const;

    // Draws the button's image, when it has one, and answers where its title goes beside it.
    static QRectF drawImage(QPainter& painter, const QRectF& frame, const QAbstractButton& view);

    QRectF titleRectForBounds(const QRectF& bounds) const;
    // The size of the image and the title side by side, then the same grown by the padding.
    static QSizeF cellSize(const QAbstractButton& view);
    QSizeF cellSizeForBounds(const QAbstractButton& view) const;

private:
    void fillRounded(QPainter& painter, const QRectF& frame, const QColor& color) const;
    static QRectF drawTitleText(QPainter& painter, const QRectF& rect, const QAbstractButton& view);

    double cornerRadius_ = 0;
    QColor background_;
    QColor highlightColor_;
    QColor textColor_;
    QColor highlightTextColor_;
    EdgeInsets padding_;
};
