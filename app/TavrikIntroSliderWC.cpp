#include "TavrikIntroSliderWC.h"

#include "ui_TavrikIntroSliderWC.h"

TavrikIntroSliderWC::TavrikIntroSliderWC(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TavrikIntroSliderWC>())
{
    ui->setupUi(this);
}

TavrikIntroSliderWC::~TavrikIntroSliderWC() = default;
