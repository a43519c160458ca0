#include "MultiResizeConvrtWC.h"

#include "ITSwitch.h"
#include "ui_MultiResizeConvrtWC.h"

#include <QFileInfo>

MultiResizeConvrtWC::MultiResizeConvrtWC(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::MultiResizeConvrtWC>())
{
    ui->setupUi(this);
}

MultiResizeConvrtWC::~MultiResizeConvrtWC() = default;

void MultiResizeConvrtWC::setImgsToResConvrt(const QStringList& paths)
{
    imgsToResConvrt_ = paths;
    ui->imgsListView->clear();
    for (const QString& path : paths)
        ui->imgsListView->addItem(QFileInfo(path).fileName());
}

QLabel* MultiResizeConvrtWC::comprFactorLbl() const { return ui->comprFactorLbl; }
QSlider* MultiResizeConvrtWC::compressFactorSlider() const { return ui->compressFactorSlider; }
ITSwitch* MultiResizeConvrtWC::saveImgsToPicsSwitch() const { return ui->saveImgsToPicsSwitch; }
QLabel* MultiResizeConvrtWC::emptyContviewLbl() const { return ui->emptyContviewLbl; }
QComboBox* MultiResizeConvrtWC::multiResizePopUpBtn() const { return ui->multiResizePopUpBtn; }
QComboBox* MultiResizeConvrtWC::cropFrameAllignmentPopBtn() const { return ui->cropFrameAllignmentPopBtn; }
