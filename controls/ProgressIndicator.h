/*
 * Defaults give an indeterminate bar over 0 to 100 at value 0. The timer that steps its phase
 * stays idle until startAnimation.
 */
#pragma once
// A progress indicator in two styles: a bar, determinate or not, and a small spinning wheel.

#include <QTimer>
#include <QWidget>

class ProgressIndicator : public QWidget {
    Q_OBJECT
public:
    enum class Style { Bar, Spinning };

    explicit ProgressIndicator(QWidget* parent = nullptr);

    Style style() const { return style_; }
    void setStyle(Style style);
    bool isIndeterminate() const { return indeterminate_; }
    void setIndeterminate(bool indeterminate);
    double minValue() const { return minimum_; }
    double maxValue() const { return maximum_; }
    double doubleValue() const { return value_; }
    void setMinValue(double minimum);
    void setMaxValue(double maximum);
    void setDoubleValue(double value);
    // Going through setDoubleValue clamps the sum the same way as a direct set.
    void incrementBy(double delta) { setDoubleValue(value_ + delta); }

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animation_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_ = Style::Bar;
    // A new bar shows the sliding stripe until a caller switches it to show a value.
    bool indeterminate_ = true;
    double minimum_ = 0;
    double maximum_ = 100;
    double value_ = 0;
    // Runs from 0 to 11 and is shared by the wheel and the stripe.
    int phase_ = 0;
    QTimer animation_;
};
