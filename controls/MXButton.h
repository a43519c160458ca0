#pragma once
// A push button drawn in its own colours: a rounded background, a highlight while pressed, and
// its own text colour.

#include <QColor>
#include <QPushButton>

class MXButton : public QPushButton {
    Q_OBJECT
public:
    explicit MXButton(QWidget* parent = nullptr);

    void setHighlightColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setCornerRadius(double radius);
    QColor highlightColor() const { return highlightColor_; }
    QColor backgroundColor() const { return backgroundColor_; }
    QColor textColor() const { return textColor_; }
    double cornerRadius() const { return cornerRadius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor highlightColor_;
    QColor backgroundColor_;
    QColor textColor_;
    double cornerRadius_ = 0;
};
