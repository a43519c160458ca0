/*
 * Builds the tell-a-friend window. Every button's click goes to tellaFriend, which picks the
 * channel by the button's view tag, so the tags set in the form decide what each button does. The
 * three service buttons are then greyed out where the desktop lacks their service.
 */
#include "TellaFriendWC.h"

#include "TavrikAddresses.h"
#include "ViewTag.h"
#include "ui_TellaFriendWC.h"

using namespace TavrikAddresses;

TellaFriendWC::TellaFriendWC(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TellaFriendWC>())
{
    ui->setupUi(this);
    for (QPushButton* button : {ui->twitterBtn, ui->facebookBtn, ui->weiboBtn, ui->mailBtn})
        connect(button, &QPushButton::clicked, this, [this, button] { tellaFriend(button); });
    // Buttons that could only log say so up front instead.
    offerRecommendationVia(ui->twitterBtn, twitterService);
    offerRecommendationVia(ui->facebookBtn, facebookService);
    offerRecommendationVia(ui->weiboBtn, sinaWeiboService);
}

TellaFriendWC::~TellaFriendWC() = default;

void TellaFriendWC::tellaFriend(QWidget* sender)
{
    switch (viewTag(sender)) {
    case 1: shareVia(twitterService); break;
    case 2: shareVia(facebookService); break;
    case 3: shareVia(sinaWeiboService); break;
    // Tag 4 opens a mail link rather than a sharing service.
    case 4: openLink(tellAFriendMailLink()); break;
    default: break;
    }
}

void TellaFriendWC::shareVia(const QString& serviceName)
{
    recommendVia(serviceName);
}
