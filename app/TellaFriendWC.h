#pragma once
// The tell-a-friend window, opened from the milestone notification: four buttons, tagged 1 to 4,
// recommend Tavrik on Twitter, Facebook, Sina Weibo or by mail.

#include <QWidget>
#include <memory>

namespace Ui {
class TellaFriendWC;
}

class TellaFriendWC : public QWidget {
    Q_OBJECT
public:
    explicit TellaFriendWC(QWidget* parent = nullptr);
    ~TellaFriendWC() override;

    // Acts by the sender's tag; any tag other than 1 to 4 does nothing.
    void tellaFriend(QWidget* sender);
    void shareVia(const QString& serviceName);

private:
    std::unique_ptr<Ui::TellaFriendWC> ui;
};
