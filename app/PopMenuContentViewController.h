#pragma once
// The panel in the status item's pop-over. For now it holds the call-to-action button the
// start-up styles and the quit button; the preferences come with the panel's own work.

#include <QWidget>
#include <memory>

namespace Ui {
class PopMenuContentViewController;
}
class AXStatusItemPopup;
class MXButton;

class PopMenuContentViewController : public QWidget {
    Q_OBJECT
public:
    explicit PopMenuContentViewController(QWidget* parent = nullptr);
    ~PopMenuContentViewController() override;

    MXButton* freeDownloadBtn() const;
    AXStatusItemPopup* statusItemPopup() const { return statusItemPopup_; }
    void setStatusItemPopup(AXStatusItemPopup* popup) { statusItemPopup_ = popup; }

public Q_SLOTS:
    void quitTavrik();

private:
    std::unique_ptr<Ui::PopMenuContentViewController> ui;
    AXStatusItemPopup* statusItemPopup_ = nullptr;
};
