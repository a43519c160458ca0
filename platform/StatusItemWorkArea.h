#pragma once
// Where the status item may sit: the part of the primary screen that panels, docks and the tray
// leave free, in the toolkit's units. On an X server it is the work area the window manager
// publishes on the root window (_NET_WORKAREA), followed as it changes; elsewhere, or while none
// is published, it is the toolkit's available geometry.

#include <QObject>
#include <QRect>
#include <optional>

class QScreen;
class QSocketNotifier;
struct xcb_connection_t;

class StatusItemWorkArea : public QObject {
    Q_OBJECT
public:
    explicit StatusItemWorkArea(QObject* parent = nullptr);
    ~StatusItemWorkArea() override;

    // Empty when there is no screen.
    QRect area() const;

Q_SIGNALS:
    void changed();

private:
    void openConnection();
    void readPublished();
    void readEvents();
    void watchScreen(QScreen* screen);

    xcb_connection_t* connection_ = nullptr;
    quint32 root_ = 0;
    quint32 workAreaAtom_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    std::optional<QRect> published_;  // in the X server's pixels
    QMetaObject::Connection screenWatch_;
};
