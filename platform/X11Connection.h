#pragma once
// A short-lived connection of our own to the X server named by DISPLAY, with the root window
// and the property reads the desktop's window manager answers through. Not ok() without an X
// server.

#include <xcb/xcb.h>

#include <vector>

class X11Connection {
public:
    X11Connection();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool ok() const { return c && !xcb_connection_has_error(c) && root; }
    // XCB_ATOM_NONE for a name the server has never heard of.
    xcb_atom_t atom(const char* name) const;
    // A property of 32-bit values of that type; empty when absent.
    std::vector<uint32_t> cardinals(xcb_window_t window, const char* name, xcb_atom_t type) const;

    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
};
