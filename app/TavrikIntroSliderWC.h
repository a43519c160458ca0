#pragma once
// The intro window: a slide show of what Tavrik does, shown at start and from the panel. It can
// be closed from its own content, and it can be told not to come back (at start or from the panel).

#include <QWidget>
#include <memory>

namespace Ui {
class TavrikIntroSliderWC;
}
class MIHSliderView;

class TavrikIntroSliderWC : public QWidget {
    Q_OBJECT
public:
    explicit TavrikIntroSliderWC(QWidget* parent = nullptr);
    ~TavrikIntroSliderWC() override;

    MIHSliderView* sliderView() const;
    QWidget* slide1V() const;
    QWidget* slide2V() const;
    // A slide that is kept in the layout and never shown.
    QWidget* slide3V() const;

    // Step one slide back or forward; neither wraps around.
    void showPrevSlide();
    void showNextSlide();

private:
    void windowDidLoad();
    // Back where there is a slide before, Next where there is one after.
    void enableSteps();

    std::unique_ptr<Ui::TavrikIntroSliderWC> ui;
};
