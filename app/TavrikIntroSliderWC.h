#pragma once
// The intro window, shown at start and from the panel. It says what Tavrik does; the slide show comes with its own work.

#include <QWidget>
#include <memory>

namespace Ui {
class TavrikIntroSliderWC;
}

class TavrikIntroSliderWC : public QWidget {
    Q_OBJECT
public:
    explicit TavrikIntroSliderWC(QWidget* parent = nullptr);
    ~TavrikIntroSliderWC() override;

private:
    std::unique_ptr<Ui::TavrikIntroSliderWC> ui;
};
