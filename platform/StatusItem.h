#pragma once
// The program's place in the menu bar: a small frameless window that stays on top at the top
// right of the screen's work area (what panels and docks leave free, as the window manager
// publishes it) and holds the status item's view (the drop target), plus a tray icon where the
// desktop has a tray.

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class QSystemTrayIcon;
class StatusItemWorkArea;


class StatusItem : public QObject {
    Q_OBJECT
public:
    // The height of the menu bar the item sits in, in points.
    static constexpr double thickness = 22;

    StatusItem();
    ~StatusItem() override;

    // The view is shown in the status window, which takes its size.
    void setView(QWidget* view);
    QWidget* view() const { return view_; }
    QWidget* window() const { return window_.get(); }
    // The icon shown in the desktop's tray, when it has one.
    void setTrayIcon(const QIcon& icon);

Q_SIGNALS:
    // The tray icon was clicked.
    void trayActivated();

private:
    void placeWindow();

    std::unique_ptr<QWidget> window_;
    QPointer<QWidget> view_;
    QSystemTrayIcon* tray_ = nullptr;
    StatusItemWorkArea* workArea_;
};
