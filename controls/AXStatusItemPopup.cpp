/*
 * The menu-bar status item's view, built in the constructor with a fixed-size icon view as its
 * drag image and registered as the view of a new StatusItem. A press on the view and the tray's
 * activation both go to togglePopover. The pop-over is made on the first show with the panel as
 * its content and kept for later shows. While it is shown, a global mouse-down monitor hides it,
 * and its closed signal clears the active state and removes that monitor.
 */
#include "AXStatusItemPopup.h"

#include "ControlsNames.h"
#include "NotificationCenter.h"
#include "Popover.h"
#include "StatusIcons.h"
#include "StatusItem.h"
#include "undragTypesImgV.h"

#include <QMouseEvent>
#include <QPixmap>

namespace {

// Width of the item in pixels; its height comes from StatusItem::thickness.
constexpr int itemWidth = 22;

} // namespace

AXStatusItemPopup::AXStatusItemPopup(QWidget* viewController, const QImage&, const QImage&)
    : myDropFilesHereView(nullptr, NoRegistration{}), viewController_(viewController)
{
    resize(itemWidth, int(StatusItem::thickness));
    statusItem_ = std::make_unique<StatusItem>();

    auto* icon = new undragTypesImgV(this);
    icon->setGeometry(rect());
    icon->setTemplateImage(getMeIcon());
    setDragNdropImgView(icon);

    statusItem_->setView(this);
    statusItem_->setTrayIcon(QIcon(QPixmap::fromImage(getMeIcon())));
    // The tray's activation toggles, as a press on this view does in mousePressEvent.
    connect(statusItem_.get(), &StatusItem::trayActivated, this, &AXStatusItemPopup::togglePopover);
}

AXStatusItemPopup::~AXStatusItemPopup()
{
    // The panel sits in the pop-over's window and this view in the status window; both windows
    // would delete them as children, so they are taken out before the windows go.
    if (viewController_)
        viewController_->setParent(nullptr);
    popover_.reset();
    setParent(nullptr);
    statusItem_.reset();
}

void AXStatusItemPopup::setActive(bool active)
{
    active_ = active;
    update();
}

QImage AXStatusItemPopup::getMeIcon()
{
    return StatusIcons::image("mb_icon");
}

void AXStatusItemPopup::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    togglePopover();
}

void AXStatusItemPopup::togglePopover()
{
    // With no pop-over made yet this takes the show branch, which makes one.
    if (popover_ && popover_->isShown())
        hidePopover();
    else
        showPopover();
}

void AXStatusItemPopup::showPopover()
{
    showPopoverAnimated(animated_);
}

void AXStatusItemPopup::showPopoverAnimated(bool animated)
{
    setActive(true);
    // The closed connection is made here, once, so later shows add no second handler.
    if (!popover_) {
        popover_ = std::make_unique<Popover>();
        popover_->setContentWidget(viewController_.get());
        // However it closes (this view, a click elsewhere, Escape in it), the item shows it.
        connect(popover_.get(), &Popover::closed, this, [this] {
            setActive(false);
            EventMonitor::removeMonitor(popoverTransiencyMonitor_);
        });
    }
    // A second show while shown returns here, before the notification or a second monitor, so at
    // most one monitor handle is held.
    if (popover_->isShown())
        return;
    popover_->setAnimates(animated);
    popover_->showRelativeToRect(Rect(0, 0, width(), height()), this, Popover::Edge::MinY);
    NotificationCenter::defaultCenter().post(AXStatusItemPopupShownNotification);
    // The handle is kept so the closed handler can remove this monitor.
    popoverTransiencyMonitor_ = EventMonitor::addGlobalMonitorForMouseDown([this] { hidePopover(); });
}

void AXStatusItemPopup::hidePopover()
{
    // Cleared here as well as in the closed handler, so with no pop-over yet a hide still clears
    // the state.
    setActive(false);
    if (popover_)
        popover_->close();
}
