#include "PopMenuContentViewController.h"

#include "AXStatusItemPopup.h"
#include "Defaults.h"
#include "ui_PopMenuContentViewController.h"

#include <QCoreApplication>

PopMenuContentViewController::PopMenuContentViewController(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::PopMenuContentViewController>())
{
    ui->setupUi(this);
    connect(ui->quitBtn, &QPushButton::clicked, this, &PopMenuContentViewController::quitTavrik);
}

PopMenuContentViewController::~PopMenuContentViewController() = default;

MXButton* PopMenuContentViewController::freeDownloadBtn() const
{
    return ui->freeDownloadBtn;
}

void PopMenuContentViewController::quitTavrik()
{
    Defaults::standard().synchronize();
    if (statusItemPopup_)
        statusItemPopup_->hidePopover();
    QCoreApplication::quit();
}
