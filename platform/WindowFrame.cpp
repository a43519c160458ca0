/*
 * Works out the margins between a top-level window's inside and its frame, in toolkit units.
 * windowFrameExtents takes them from the window's own geometries once it is framed; otherwise it
 * sends the frame-extents request over a fresh X connection and polls the window's property for up
 * to 250 ms. Failing both, it returns the margins last stored. Every answer found is stored in one
 * static that all calls share, and it starts as zero margins.
 */
#include "WindowFrame.h"

#include "X11Connection.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Every decorated window of Tavrik's gets the same frame from the same window manager.
QMargins& lastMeasured()
{
    static QMargins margins;
    return margins;
}

// Each margin is the gap on that side between inner and outer rectangles; e.g. inner (105,130)
// 400x300 in outer (100,100) 410x335 gives left 5, top 30, right 509-504=5, bottom 434-429=5.
QMargins measured(const QWidget* window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

std::optional<QMargins> askWindowManager(QWidget* window)
{
    // Only on the xcb platform is winId() an X window id.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    const X11Connection x;
    if (!x.ok())
        return std::nullopt;
    const xcb_atom_t request = x.atom("_NET_REQUEST_FRAME_EXTENTS");
    const std::vector<uint32_t> supported = x.cardinals(x.root, "_NET_SUPPORTED", XCB_ATOM_ATOM);
    // An atom unknown to the server comes back as XCB_ATOM_NONE, and a request the window manager
    // does not list would go unanswered, so neither is sent.
    if (request == XCB_ATOM_NONE || std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;
    // winId() makes a native window when the widget has none yet, so the request can name it
    // before the window is shown.
    const auto id = xcb_window_t(window->winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // Client messages for the window manager go to the root window with the substructure masks, as
    // the window-manager hints specify.
    xcb_send_event(x.c, 0, x.root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x.c);
    // The answer comes as a property on the window; a window manager that never gives one
    // holds the window up no longer than this.
    const QDeadlineTimer deadline(250);
    do {
        const std::vector<uint32_t> extents = x.cardinals(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        if (extents.size() == 4) {
            // left, right, top, bottom, in the server's pixels
            const qreal ratio = window->devicePixelRatioF();
            // Server pixels are divided by the device pixel ratio and rounded up, so the frame is
            // never undercounted; e.g. 5 pixels at ratio 2 gives ceil(2.5) = 3.
            const auto units = [ratio](uint32_t pixels) { return int(std::ceil(pixels / ratio)); };
            // QMargins takes left, top, right, bottom, hence the order 0, 2, 1, 3.
            return QMargins(units(extents[0]), units(extents[2]), units(extents[1]), units(extents[3]));
        }
        // Blocks the calling thread between reads.
        QThread::msleep(5);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

} // namespace

bool isFramed(const QWidget* window)
{
    // A frameless window, whose frame geometry equals its geometry, never counts as framed.
    return window->isVisible() && window->frameGeometry() != window->geometry();
}

QMargins windowFrameExtents(QWidget* window)
{
    if (isFramed(window))
        return lastMeasured() = measured(window);
    if (const std::optional<QMargins> answer = askWindowManager(window))
        return lastMeasured() = *answer;
    // Zero margins when nothing has ever been measured or answered.
    return lastMeasured();
}
