/*
 * Builds the row of page dots: one DotButton per slide, each tagged with its index. A click is
 * forwarded to the slide show's _dotViewSelected, which picks the slide; the highlight follows by
 * comparing each dot's tag with indexOfHighlightedDot_. The row is positioned in the slide show's
 * coordinates.
 */
#include "MIHSliderDotsControl.h"

#include "MIHSliderView.h"
#include "QtGeometry.h"
#include "ViewTag.h"

#include <QAbstractButton>
#include <QPainter>
#include <cmath>

namespace {

// A borderless dot that shows its image and changes nothing on its own when clicked.
class DotButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    void setImage(const QImage& image)
    {
        image_ = image;
        update();
    }
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image_);
    }

private:
    QImage image_;
};

} // namespace

MIHSliderDotsControl::MIHSliderDotsControl(QWidget* parent) : QWidget(parent) {}

void MIHSliderDotsControl::setDotsCount(unsigned count)
{
    dotsCount_ = count;
    // Every direct button child counts as a dot, so the old row is removed before the new one is
    // made.
    for (QAbstractButton* old : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        delete old;
    for (unsigned i = 0; i < count; ++i) {
        auto* dot = new DotButton(this);
        // Dot i sits at x = i × 22. Three dots sit at 0, 22 and 44, and the last ends at 59.
        dot->setGeometry(int(i) * dotSpacing, 0, dotSize, dotSize);
        // The stored highlight index carries over when the row is rebuilt.
        dot->setImage(i == indexOfHighlightedDot_ ? highlightedDotImage_ : normalDotImage_);
        dot->setCursor(Qt::PointingHandCursor);
        setViewTag(dot, int(i));
        connect(dot, &QAbstractButton::clicked, this, [this, dot] {
            if (sliderView_)
                sliderView_->_dotViewSelected(dot);
        });
        dot->show();
    }
    placeInSliderView();
}

void MIHSliderDotsControl::placeInSliderView()
{
    // Without a slide show, the row is placed against a zero-sized area.
    const double sliderWidth = sliderView_ ? sliderView_->width() : 0;
    const double sliderHeight = sliderView_ ? sliderView_->height() : 0;
    // With 3 dots, rowWidth is 81. In a 400-wide show, x = (400 − 81 + 22) / 2 = 170.5, so the 59
    // pixels the dots actually span are centred on 200, and lround makes it 171.
    const double rowWidth = double(dotsCount_) * dotSpacing + dotSize;
    const Rect frame((sliderWidth - rowWidth + dotSpacing) * 0.5, 8, rowWidth, dotSize);
    // Per the header, the frame's y of 8, converted with the show's height, puts the row near its
    // bottom edge.
    const QRectF qtFrame = toQtRect(frame, sliderHeight);
    setGeometry(int(std::lround(qtFrame.x())), int(std::lround(qtFrame.y())), int(rowWidth), dotSize);
}

void MIHSliderDotsControl::setIndexOfHighlightedDot(unsigned index)
{
    indexOfHighlightedDot_ = index;
    // The cast relies on every direct button child being a DotButton, as setDotsCount makes them.
    for (QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        static_cast<DotButton*>(button)->setImage(viewTag(button) == int(index) ? highlightedDotImage_ : normalDotImage_);
}
