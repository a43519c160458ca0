/*
 * Reports the primary screen's free area and emits changed when it may have moved. On xcb it opens
 * a second X connection and watches the root window through a socket notifier. After each
 * work-area change it caches the published rectangle in published_. area() converts that cache
 * from server pixels to the toolkit's scaled units and clips it to the primary screen, or else
 * falls back to the screen's available geometry. A primary-screen switch or an available-geometry
 * change also emits changed.
 */
#include "StatusItemWorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QtMath>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

} // namespace

StatusItemWorkArea::StatusItemWorkArea(QObject* parent) : QObject(parent)
{
    // Only the xcb platform has an X server to ask; elsewhere connection_ stays null and
    // published_ stays empty.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        openConnection();
    watchScreen(QGuiApplication::primaryScreen());
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
        watchScreen(screen);
        Q_EMIT changed();
    });
}

StatusItemWorkArea::~StatusItemWorkArea()
{
    if (connection_)
        xcb_disconnect(connection_);
}

// A connection of our own: it asks for the root window's property changes without touching
// the event mask the toolkit's connection keeps there.
void StatusItemWorkArea::openConnection()
{
    // A null display name lets the DISPLAY environment variable pick the server.
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) {
        // A connection in error must still be disconnected to release it.
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    // The root window of the connection's first screen.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const char name[] = "_NET_WORKAREA";
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, strlen(name), name), nullptr), &free);
    if (!atom) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    workAreaAtom_ = atom->atom;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    // The notifier calls readEvents whenever the connection's socket has data to read.
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StatusItemWorkArea::readEvents);
    // Reads the current value once, so area() is right before any change arrives.
    readPublished();
}

void StatusItemWorkArea::readPublished()
{
    // Cleared first, so any failed read leaves area() on the toolkit's available geometry.
    published_.reset();
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, root_, workAreaAtom_, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &free);
    // The first four numbers are the current desktop's: x, y, width, height.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
        return;
    // The length check guarantees four 32-bit values, 16 bytes.
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const QRect area{int(values[0]), int(values[1]), int(values[2]), int(values[3])};
    // A zero width or height leaves published_ unset.
    if (area.isValid())
        published_ = area;
}

void StatusItemWorkArea::readEvents()
{
    bool workAreaChanged = false;
    // Drains every queued event, since one socket wakeup can carry several.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The mask strips the bit X sets on events sent by another client, so those property
        // notifications count too.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == workAreaAtom_)
            workAreaChanged = true;
        free(event);
    }
    if (!workAreaChanged)
        return;
    // Other root-window properties are ignored; only a work-area change re-reads and emits.
    readPublished();
    Q_EMIT changed();
}

void StatusItemWorkArea::watchScreen(QScreen* screen)
{
    // Drops the former primary screen's connection so it no longer emits changed.
    disconnect(screenWatch_);
    if (screen)
        screenWatch_ = connect(screen, &QScreen::availableGeometryChanged, this, &StatusItemWorkArea::changed);
}

QRect StatusItemWorkArea::area() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    if (!published_)
        return screen->availableGeometry();
    // The work area spans every screen, in the server's pixels; the toolkit may draw at a scale,
    // measured from the screen's corner, which keeps its place.
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const QRect published = *published_;
    // Ceil on the near edge and floor on the far edge keep a fractional edge inside the area. For
    // example, origin (0,0), ratio 2 and a published area of 0,64,3840x2096 give top-left (0,32)
    // and past-bottom-right (1920,1080).
    const QPoint topLeft(origin.x() + qCeil((published.left() - origin.x()) / ratio),
                         origin.y() + qCeil((published.top() - origin.y()) / ratio));
    const QPoint pastBottomRight(origin.x() + qFloor((published.left() + published.width() - origin.x()) / ratio),
                                 origin.y() + qFloor((published.top() + published.height() - origin.y()) / ratio));
    // Intersecting cuts away the parts of the all-screen work area that lie off the primary
    // screen.
    return QRect(topLeft, pastBottomRight - QPoint(1, 1)).intersected(screen->geometry());
}
