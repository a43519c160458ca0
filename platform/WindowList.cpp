/*
 * Answers questions about the desktop's windows from the window manager's root-window properties,
 * through a fresh X connection opened for each call. windows walks the stacking list from its end,
 * optionally filters each window through isOnScreen, and describes it. activeWindow describes the
 * window named by the active-window property. describe asks the server for geometry, screen
 * origin, class and pid. A window it cannot describe is left out, and so is one that vanished
 * between the listing and the query.
 */
#include "WindowList.h"

#include "X11Connection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace WindowList {

namespace {

struct Connection : X11Connection {
    QString windowClass(xcb_window_t window) const
    {
        // Asks for up to 1024 four-byte units of WM_CLASS as a string.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024),
                                   nullptr),
            &free);
        if (!reply)
            return {};
        // Two nul-terminated strings: the instance, then the class.
        const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               xcb_get_property_value_length(reply.get()));
        const QList<QByteArray> parts = value.split('\0');
        // E.g. "term\0Term\0" splits into "term", "Term", "" and gives "Term"; with fewer than two
        // parts the class is empty.
        return parts.size() > 1 ? QString::fromUtf8(parts[1]) : QString();
    }

    std::optional<ListedWindow> describe(xcb_window_t window) const
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &free);
        // Translating the window's origin to the root gives its place on screen even inside a
        // frame, where the geometry's own x and y are relative to the parent.
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> origin(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr), &free);
        // A null reply means the window is gone or the request failed.
        if (!geometry || !origin)
            return std::nullopt;
        const std::vector<uint32_t> pid = cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        return ListedWindow{QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height),
                            windowClass(window), pid.empty() ? 0 : qint64(pid.front())};
    }

    bool isOnScreen(xcb_window_t window) const
    {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &free);
        // Viewable means the window and all its ancestors are mapped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return false;
        const xcb_atom_t desktop = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        for (uint32_t type : cardinals(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM))
            if (type == desktop)
                return false;
        return true;
    }
};

} // namespace

QList<ListedWindow> windows(bool onScreenOnly)
{
    const Connection x;
    if (!x.ok())
        return {};
    // The stacking list runs bottom to top.
    const std::vector<uint32_t> stacking = x.cardinals(x.root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    QList<ListedWindow> listed;
    // Walking the list backwards turns bottom-to-top into front-to-back.
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (onScreenOnly && !x.isOnScreen(*it))
            continue;
        if (const auto window = x.describe(*it))
            listed.append(*window);
    }
    return listed;
}

std::optional<ListedWindow> activeWindow()
{
    const Connection x;
    if (!x.ok())
        return std::nullopt;
    const std::vector<uint32_t> active = x.cardinals(x.root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    // An empty property or the none window both mean no window has the focus.
    if (active.empty() || active.front() == XCB_WINDOW_NONE)
        return std::nullopt;
    return x.describe(active.front());
}

} // namespace WindowList
