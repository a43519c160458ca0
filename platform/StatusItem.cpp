#include "StatusItem.h"

#include "StatusItemWorkArea.h"
#include "WindowPlaceKeeper.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Paints the strip of menu bar the view sits on; the view itself draws nothing behind its icon.
class StatusWindow : public QWidget {
public:
    StatusWindow()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus)
    {
        setWindowTitle(QCoreApplication::applicationName());
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
    }
};

} // namespace

StatusItem::StatusItem() : window_(std::make_unique<StatusWindow>()), workArea_(new StatusItemWorkArea(this))
{
    // Drops are taken, and the panel hangs, where the toolkit believes the window stands.
    new WindowPlaceKeeper(window_.get());
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(this);
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                Q_EMIT trayActivated();
        });
    }
    connect(workArea_, &StatusItemWorkArea::changed, this, &StatusItem::placeWindow);
}

StatusItem::~StatusItem() = default;

void StatusItem::setView(QWidget* view)
{
    view_ = view;
    window_->layout()->addWidget(view);
    window_->setFixedSize(view->size());
    placeWindow();
    window_->show();
}

void StatusItem::setTrayIcon(const QIcon& icon)
{
    if (!tray_)
        return;
    tray_->setIcon(icon);
    tray_->setToolTip(QCoreApplication::applicationName());
    tray_->show();
}

void StatusItem::placeWindow()
{
    // Inside the work area: against the full screen the item would lie on a top panel's corner
    // items or on the tray.
    const QRect area = workArea_->area();
    if (area.isEmpty())
        return;
    window_->move(area.right() - window_->width() - 8, area.top());
}
