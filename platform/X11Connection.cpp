/*
 * Opens an xcb connection to the display named by DISPLAY and finds the root window of the default
 * screen. atom and cardinals each make blocking round trips on that connection.
 */
#include "X11Connection.h"

#include <cstdlib>
#include <cstring>
#include <memory>

X11Connection::X11Connection()
{
    // With no DISPLAY, c stays null, so ok() is false and the destructor does nothing.
    if (!std::getenv("DISPLAY"))
        return;
    int screenNumber = 0;
    c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even on failure; the error check leaves root 0, so
    // ok() is false.
    if (xcb_connection_has_error(c))
        return;
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    // Root stays 0 when the server has fewer screens than the number asked for.
    root = it.rem ? it.data->root : 0;
}

X11Connection::~X11Connection()
{
    if (c)
        xcb_disconnect(c);
}

xcb_atom_t X11Connection::atom(const char* name) const
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(name)), name), nullptr), &free);
    return reply ? xcb_atom_t(reply->atom) : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<uint32_t> X11Connection::cardinals(xcb_window_t window, const char* name, xcb_atom_t type) const
{
    const xcb_atom_t property = atom(name);
    if (property == XCB_ATOM_NONE)
        return {};
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1 << 16), nullptr), &free);
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the count of values.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}
