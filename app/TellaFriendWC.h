#pragma once
// The tell-a-friend window, opened from the milestone notification. A short message for now; its sharing comes with its own work.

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

private:
    std::unique_ptr<Ui::TellaFriendWC> ui;
};
