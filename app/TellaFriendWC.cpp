#include "TellaFriendWC.h"

#include "ui_TellaFriendWC.h"

TellaFriendWC::TellaFriendWC(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TellaFriendWC>())
{
    ui->setupUi(this);
}

TellaFriendWC::~TellaFriendWC() = default;
