/*
 * Builds the intro window. windowDidLoad loads the two slide pictures and adds slides 1 and 2 to
 * the slider view; slide3V is never added. It wires Back, Next, Close and Escape, and keeps the
 * step buttons' enabled state following the displayed slide. It also ties the checkbox to the
 * stored dontShowIntroSliderKey value, writing and synchronizing that value on every toggle.
 */
#include "TavrikIntroSliderWC.h"

#include "AppNames.h"
#include "Defaults.h"
#include "MIHSliderView.h"
#include "ui_TavrikIntroSliderWC.h"

#include <QPixmap>
#include <QShortcut>

TavrikIntroSliderWC::TavrikIntroSliderWC(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TavrikIntroSliderWC>())
{
    ui->setupUi(this);
    windowDidLoad();
}

TavrikIntroSliderWC::~TavrikIntroSliderWC() = default;

void TavrikIntroSliderWC::windowDidLoad()
{
    ui->slide1Picture->setPixmap(QPixmap(QStringLiteral(":/intro/slide1.png")));
    ui->slide2Picture->setPixmap(QPixmap(QStringLiteral(":/intro/slide2.png")));
    ui->sliderView->addSlide(ui->slide1V);
    ui->sliderView->addSlide(ui->slide2V);

    connect(ui->prevBtn, &QPushButton::clicked, this, &TavrikIntroSliderWC::showPrevSlide);
    connect(ui->nextBtn, &QPushButton::clicked, this, &TavrikIntroSliderWC::showNextSlide);
    connect(ui->closeBtn, &QPushButton::clicked, this, &QWidget::close);
    // Back and Next are greyed out where they would do nothing, also after a dot was clicked.
    connect(ui->sliderView, &MIHSliderView::displayedSlideChanged, this, &TavrikIntroSliderWC::enableSteps);
    // Called once directly because the signal only reports later changes, so the buttons start
    // right for the slide shown at first.
    enableSteps();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Set before the toggled connection is made, so showing the stored value does not write it
    // back.
    ui->dontShowIntroCheckbox->setChecked(Defaults::standard().boolForKey(dontShowIntroSliderKey));
    connect(ui->dontShowIntroCheckbox, &QCheckBox::toggled, this, [](bool dontShow) {
        Defaults::standard().setBool(dontShowIntroSliderKey, dontShow);
        Defaults::standard().synchronize();
    });
}

MIHSliderView* TavrikIntroSliderWC::sliderView() const { return ui->sliderView; }
QWidget* TavrikIntroSliderWC::slide1V() const { return ui->slide1V; }
QWidget* TavrikIntroSliderWC::slide2V() const { return ui->slide2V; }
QWidget* TavrikIntroSliderWC::slide3V() const { return ui->slide3V; }

void TavrikIntroSliderWC::enableSteps()
{
    const qsizetype index = ui->sliderView->indexOfDisplayedSlide();
    ui->prevBtn->setEnabled(index > 0);
    // With two slides the last index is 1: at index 0 only Next is enabled (0 < 1), and at index 1
    // only Back is.
    ui->nextBtn->setEnabled(index < ui->sliderView->slides().size() - 1);
}

void TavrikIntroSliderWC::showPrevSlide()
{
    const qsizetype index = ui->sliderView->indexOfDisplayedSlide();
    // Guarded so that on the first slide nothing happens, rather than asking for index -1.
    if (index != 0)
        ui->sliderView->displaySlideAtIndex(index - 1);
}

void TavrikIntroSliderWC::showNextSlide()
{
    const qsizetype index = ui->sliderView->indexOfDisplayedSlide();
    // Same bound as enableSteps: on the last of two slides, 1 < 1 fails and nothing moves.
    if (index < ui->sliderView->slides().size() - 1)
        ui->sliderView->displaySlideAtIndex(index + 1);
}
