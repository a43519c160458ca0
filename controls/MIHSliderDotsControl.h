#pragma once
// The slide show's row of page dots: one small button per slide, the displayed slide's dot
// highlighted; a click on a dot asks the slide show for that slide.

#include <QImage>
#include <QPointer>
#include <QWidget>

class MIHSliderView;

class MIHSliderDotsControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int dotSize = 15;
    static constexpr int dotSpacing = 22;

    explicit MIHSliderDotsControl(QWidget* parent = nullptr);

    QImage normalDotImage() const { return normalDotImage_; }
    void setNormalDotImage(const QImage& image) { normalDotImage_ = image; }
    QImage highlightedDotImage() const { return highlightedDotImage_; }
    void setHighlightedDotImage(const QImage& image) { highlightedDotImage_ = image; }
    MIHSliderView* sliderView() const { return sliderView_; }
    void setSliderView(MIHSliderView* view) { sliderView_ = view; }

    unsigned dotsCount() const { return dotsCount_; }
    // Makes one dot per slide and centres the row near the slide show's bottom edge.
    void setDotsCount(unsigned count);
    unsigned indexOfHighlightedDot() const { return indexOfHighlightedDot_; }
    void setIndexOfHighlightedDot(unsigned index);
    // Centres the row again, for a slide show that changed size.
    void placeInSliderView();

private:
    QImage normalDotImage_;
    QImage highlightedDotImage_;
    unsigned dotsCount_ = 0;
    unsigned indexOfHighlightedDot_ = 0;
    QPointer<MIHSliderView> sliderView_;
};
