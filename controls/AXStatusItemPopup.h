#pragma once
// The status item's own view: the drop target in the menu bar. A click shows the panel in a
// pop-over below it; the next click, a click in another program, or Escape in it closes it.

#include "EventMonitor.h"
#include "myDropFilesHereView.h"

#include <QImage>
#include <memory>

class Popover;
class StatusItem;

class AXStatusItemPopup : public myDropFilesHereView {
    Q_OBJECT
public:
    // The view takes ownership of the panel. The images are accepted and not used: the view
    // always shows its own icons.
    explicit AXStatusItemPopup(QWidget* viewController, const QImage& image = {}, const QImage& alternateImage = {});
    ~AXStatusItemPopup() override;

    bool isActive() const { return active_; }
    void setActive(bool active);
    bool animated() const { return animated_; }
    void setAnimated(bool animated) { animated_ = animated; }
    StatusItem* statusItem() const { return statusItem_.get(); }
    Popover* popover() const { return popover_.get(); }
    QWidget* viewController() const { return viewController_.get(); }

    static QImage getMeIcon();

    void showPopover();
    void showPopoverAnimated(bool animated);
    void hidePopover();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void togglePopover();

    bool active_ = false;
    bool animated_ = true;
    std::unique_ptr<QWidget> viewController_;
    std::unique_ptr<Popover> popover_;
    std::unique_ptr<StatusItem> statusItem_;
    EventMonitor::Handle popoverTransiencyMonitor_;
};
