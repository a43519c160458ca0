#pragma once
// A real reparenting window manager (openbox) on the test's X server, and what tests read of the
// screen with or without it, in the server's pixels: the work area, the windows a program has
// shown and where they truly stand, and a top panel that takes a strip of the screen.

#include "RunningTavrik.h"
#include "X11Connection.h"

#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace x11 {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

// What the window manager publishes as free of panels and docks; the whole screen without one.
inline QRect workArea(const X11Connection& x)
{
    const std::vector<uint32_t> area = x.cardinals(x.root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    if (area.size() >= 4)
        return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
    return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
}

// Where the window itself lies on the screen (inside any frame), as the server has it.
inline QRect placeOf(const X11Connection& x, xcb_window_t window)
{
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, window), nullptr),
                                             &free);
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(x.c, xcb_translate_coordinates(x.c, window, x.root, 0, 0), nullptr), &free);
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

inline bool isViewable(const X11Connection& x, xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, window), nullptr), &free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

inline QString nameOf(const X11Connection& x, xcb_window_t window)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x.c, xcb_get_property(x.c, 0, window, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"), 0,
                                                     1024),
                               nullptr),
        &free);
    if (!reply)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

inline std::vector<xcb_window_t> childrenOf(const X11Connection& x, xcb_window_t window)
{
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x.c, xcb_query_tree(x.c, window), nullptr), &free);
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// The top-level windows of that process on the screen, bottom to top: on the root, or in a
// window manager's frame.
inline std::vector<xcb_window_t> shownWindowsOf(const X11Connection& x, qint64 pid)
{
    const auto ownedBy = [&](xcb_window_t window) {
        const std::vector<uint32_t> owner = x.cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        return !owner.empty() && owner.front() == uint32_t(pid);
    };
    std::vector<xcb_window_t> windows;
    for (const xcb_window_t top : childrenOf(x, x.root)) {
        std::vector<xcb_window_t> candidates{top};
        if (!ownedBy(top))
            candidates = childrenOf(x, top);
        for (const xcb_window_t window : candidates)
            if (ownedBy(window) && isViewable(x, window))
                windows.push_back(window);
    }
    return windows;
}

} // namespace x11

// openbox managing the screen for as long as it lives; ok() once it manages the screen and has
// published the work area.
class Openbox {
public:
    Openbox()
    {
        if (QStandardPaths::findExecutable("openbox").isEmpty())
            return;
        process_.start("openbox", {"--sm-disable"});
        if (!process_.waitForStarted(5000))
            return;
        ok_ = waitFor([&] {
            return !x_.cardinals(x_.root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty() &&
                   !x_.cardinals(x_.root, "_NET_WORKAREA", XCB_ATOM_CARDINAL).empty();
        });
    }
    ~Openbox()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool ok() const { return ok_; }

private:
    X11Connection x_;
    QProcess process_;
    bool ok_ = false;
};

// A dock along the top of the screen that keeps `height` pixels for itself, as a desktop's top
// panel does; the window manager takes it out of the work area.
class TopPanel {
public:
    TopPanel(const X11Connection& x, int height) : x_(x), window_(xcb_generate_id(x.c))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
        const uint32_t background = 0x303030;
        xcb_create_window(x.c, XCB_COPY_FROM_PARENT, window_, x.root, 0, 0, screen->width_in_pixels,
                          uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL, &background);
        const xcb_atom_t dock = x.atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, window_, x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                            &dock);
        const std::array<uint32_t, 12> strut{0, 0, uint32_t(height), 0, 0, 0, 0, 0,
                                             0, uint32_t(screen->width_in_pixels - 1), 0, 0};
        xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, window_, x.atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
                            32, uint32_t(strut.size()), strut.data());
        xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, window_, x.atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4,
                            strut.data());
        // Where it asks to be, so that the window manager does not place it elsewhere.
        std::array<uint32_t, 18> hints{};
        hints[0] = 1 | 2 | 4 | 8;  // position and size, given by the user and by the program
        hints[3] = screen->width_in_pixels;
        hints[4] = uint32_t(height);
        xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                            uint32_t(hints.size()), hints.data());
        xcb_map_window(x.c, window_);
        xcb_flush(x.c);
    }
    ~TopPanel()
    {
        xcb_destroy_window(x_.c, window_);
        xcb_flush(x_.c);
    }

private:
    const X11Connection& x_;
    xcb_window_t window_;
};
