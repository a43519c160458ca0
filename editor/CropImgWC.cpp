#include "CropImgWC.h"

#include "AKPaintView.h"
#include "EditorOutlets.h"
#include "NotificationCenter.h"
#include "Utils.h"
#include "WidgetFrames.h"
#include "ui_CropImgWC.h"

#include <QCloseEvent>
#include <QFileInfo>

CropImgWC::CropImgWC(QWidget* parent)
    : ImageEditorBase(parent, Qt::Window), form_(std::make_unique<Ui::CropImgWC>()), fit_(this)
{
    form_->setupUi(this);
    fit_.setMinimumSizes(minimumSize(), compactSize);
    takeOutlets(EditorOutlets::of(*form_));
}

CropImgWC::~CropImgWC() = default;

void CropImgWC::openImage(const QString& path, std::shared_ptr<Image> image, const QImage& picture,
                          EditorImageOrigin origin)
{
    setFromAnotherApp(origin.fromAnotherApp);
    ui->drawingSegment->selectSegmentWithTag(0);
    paintView()->setEraser(false);
    ui->brusSizeLbl->setText(QString::number(ui->brushSizeSlider->value()));
    reloadCropFramePresets();

    setImgPathToProcess(path);
    ui->imgToRotateOrCrop->setImage(image, picture);
    if (!origin.fromAnotherApp) {
        setImgIsAttachment(origin.libraryFolderFile);
    } else if (image) {
        layOutNow(this);
        ui->imgCropView->setImgScRatio(getScaleForRealImgSize_incell(image->size(), boundsOf(ui->imgToRotateOrCrop)));
    }
    const QStringList sides = Utils::getImageDimensionsAsStringImgPath(path).split(QLatin1Char('x'));
    ui->cropSizeWidthTF->setText(sides.value(0));
    ui->cropSizeHeightTF->setText(sides.value(1));
    ui->cropVisblSwitch->setOn(false);
    ui->saveToPicturesSwitch->setOn(Utils::saveImgsToPicsValue());
    paintView()->paintSession()->clear();
    makeCropViewFitImgBounds();
    ui->addCropFrameView->show();
}

void CropImgWC::setImgPathToProcess(const QString& path)
{
    imgPathToProcess_ = path;
    // Named after its image, the editor is told apart from Tavrik's other windows.
    setWindowTitle(QFileInfo(path).fileName());
    startNewImage();
}

Size CropImgWC::minContentSize() const
{
    return {double(minimumWidth()), double(minimumHeight())};
}

Rect CropImgWC::imgToRotateOrCropFrame()
{
    // A window not shown yet has its controls at their unstyled sizes, and its bars on the rows
    // they had, until it is polished and its bars are fitted to its width as showing it does:
    // measured otherwise, the bars would take less height than they will.
    ensurePolished();
    wrapBarsToWidth();
    layOutNow(this);
    return convertRect(boundsOf(ui->imgToRotateOrCrop), ui->imgToRotateOrCrop, this);
}

void CropImgWC::fitMinimumSizeTo(const QRect& area)
{
    fit_.fitMinimumSizeTo(area);
}

void CropImgWC::placeInside(const QRect& area)
{
    fit_.placeInside(area, true);
}

void CropImgWC::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Only a window on screen closes: closing it again posts nothing more.
    if (!isVisible())
        return;
    clearForClose();
    // The opener lets the controller go after this, with deleteLater: never from in here.
    NotificationCenter::defaultCenter().post(CropWindowClosedNotification);
}
