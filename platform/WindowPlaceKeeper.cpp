/*
 * Keeps the toolkit's position for its top-level window in step with where the window manager
 * placed it. It opens a private X connection and selects structure notices on the window and, once
 * known, on its frame. It reads that connection's events whenever its socket becomes readable.
 * After a reparent, configure or map notice it sends the window a synthetic configure notice built
 * from the window's real root coordinates. The window is the QObject parent, so the keeper lives
 * as long as the window.
 */
#include "WindowPlaceKeeper.h"

#include "X11Connection.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace {

// Owns an xcb reply and releases it with free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

} // namespace

WindowPlaceKeeper::WindowPlaceKeeper(QWidget* window) : QObject(window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // A connection of our own: its event mask on the windows leaves the toolkit's untouched.
    x_ = std::make_unique<X11Connection>();
    // With no connection, nothing is watched and readEvents is never connected.
    if (!x_->ok()) {
        x_.reset();
        return;
    }
    window_ = quint32(window->winId());
    watch(window_);
    // Already in a frame when the window was shown before.
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x_->c, xcb_query_tree(x_->c, window_), nullptr), &free);
    // A parent other than the root is the window manager's frame.
    if (tree && tree->parent != x_->root) {
        frame_ = tree->parent;
        watch(frame_);
    }
    // The event-mask requests must reach the server before any event can come back.
    xcb_flush(x_->c);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(x_->c), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &WindowPlaceKeeper::readEvents);
}

WindowPlaceKeeper::~WindowPlaceKeeper() = default;

void WindowPlaceKeeper::watch(quint32 window)
{
    // Structure notices cover configure, map and reparent events for that window.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x_->c, window, XCB_CW_EVENT_MASK, &mask);
}

void WindowPlaceKeeper::readEvents()
{
    bool moved = false;
    const auto take = [&](xcb_generic_event_t* event) {
        // Synthetic notices are the window manager's or our own: they tell, they do not move.
        if (event->response_type & 0x80)
            return;
        switch (event->response_type) {
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
            if (reparent->window != window_)
                break;
            // Reparenting back to the root means the window has lost its frame; 0 marks none.
            frame_ = reparent->parent != x_->root ? reparent->parent : 0;
            if (frame_)
                watch(frame_);
            moved = true;
            break;
        }
        // A change to either the window or the frame counts; the place is read afresh either way.
        case XCB_CONFIGURE_NOTIFY:
        case XCB_MAP_NOTIFY:
            moved = true;
            break;
        }
    };
    // xcb_poll_for_event reads the socket too, so this drains everything the server has sent so
    // far.
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_->c)) {
        take(event);
        free(event);
    }
    // Reading the place may bring in more events; they are taken before the notifier fires again.
    while (moved) {
        moved = false;
        tellTruePlace();
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(x_->c)) {
            take(event);
            free(event);
        }
    }
}

void WindowPlaceKeeper::tellTruePlace()
{
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x_->c, xcb_get_geometry(x_->c, window_), nullptr),
                                             &free);
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(x_->c, xcb_translate_coordinates(x_->c, window_, x_->root, 0, 0), nullptr),
        &free);
    // A window gone meanwhile gets no notice.
    if (!geometry || !origin)
        return;
    xcb_configure_notify_event_t notice{};
    notice.response_type = XCB_CONFIGURE_NOTIFY;
    notice.event = window_;
    notice.window = window_;
    notice.above_sibling = XCB_WINDOW_NONE;
    // Root coordinates, the frame-independent place a window manager reports in its own synthetic
    // notices.
    notice.x = origin->dst_x;
    notice.y = origin->dst_y;
    notice.width = geometry->width;
    notice.height = geometry->height;
    notice.border_width = geometry->border_width;
    // Sent to the window itself with the structure mask, so the toolkit's connection, which
    // selects that mask on the window, receives it.
    xcb_send_event(x_->c, 0, window_, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notice));
    xcb_flush(x_->c);
}
