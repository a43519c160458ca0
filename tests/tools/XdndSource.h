#pragma once
// The source side of an X11 drag and drop, for the test drag sources: a window of its own that
// owns the drag's selection, sends the drag's messages to a target and answers the target's
// requests for the dragged data.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class XdndSource {
public:
    // Exit codes of the drag sources.
    enum Outcome { Finished = 0, NoAnswer = 2, Refused = 3, NoTarget = 4 };

    XdndSource()
    {
        c = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        root = screen->root;
        self = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, self, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
    }
    ~XdndSource() { xcb_disconnect(c); }

    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply->atom;
        free(reply);
        return value;
    }

    std::string ownProperty(xcb_atom_t property)
    {
        auto* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, self, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
        std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                          size_t(xcb_get_property_value_length(reply)));
        free(reply);
        return value;
    }

    // The window a desktop's drag source talks to at that point of the screen: from the root down
    // through the topmost window under the point, the first that says it takes drags. A window
    // manager's frame around a window does not; the window inside it does.
    xcb_window_t awareWindowAt(int x, int y)
    {
        const xcb_atom_t aware = atom("XdndAware");
        xcb_window_t window = root;
        for (;;) {
            auto* under = xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, root, window, int16_t(x), int16_t(y)), nullptr);
            const xcb_window_t child = under ? under->child : xcb_window_t(XCB_WINDOW_NONE);
            free(under);
            if (child == XCB_WINDOW_NONE)
                return XCB_WINDOW_NONE;
            window = child;
            auto* property = xcb_get_property_reply(c, xcb_get_property(c, 0, window, aware, XCB_ATOM_ATOM, 0, 1),
                                                    nullptr);
            const bool takesDrags = property && property->type == XCB_ATOM_ATOM;
            free(property);
            if (takesDrags)
                return window;
        }
    }

    // Drags data of up to three types over the target at (x, y) of the screen and drops it there
    // once the target takes it; `answer` gives the data of a type the target asks for.
    Outcome drag(xcb_window_t target, int x, int y, const std::vector<xcb_atom_t>& types,
                 const std::function<std::string(xcb_atom_t)>& answer)
    {
        xcb_set_selection_owner(c, self, atom("XdndSelection"), XCB_CURRENT_TIME);
        const auto type = [&](size_t i) { return i < types.size() ? types[i] : xcb_atom_t(XCB_ATOM_NONE); };
        send(target, atom("XdndEnter"), 5u << 24, type(0), type(1), type(2));
        send(target, atom("XdndPosition"), 0, (uint32_t(x) << 16) | uint32_t(y), XCB_CURRENT_TIME,
             atom("XdndActionCopy"));
        const xcb_atom_t status = atom("XdndStatus"), finished = atom("XdndFinished");
        bool dropped = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            xcb_generic_event_t* event = xcb_poll_for_event(c);
            if (!event) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            const uint8_t kind = event->response_type & 0x7f;
            if (kind == XCB_CLIENT_MESSAGE) {
                auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == status && !dropped) {
                    if (!(message->data.data32[1] & 1)) {
                        free(event);
                        // A desktop's source leaves a target that will not take the drag.
                        send(target, atom("XdndLeave"), 0, 0, 0, 0);
                        return Refused;
                    }
                    dropped = true;
                    send(target, atom("XdndDrop"), 0, XCB_CURRENT_TIME, 0, 0);
                } else if (message->type == finished) {
                    free(event);
                    return Finished;
                }
            } else if (kind == XCB_SELECTION_REQUEST) {
                reply(*reinterpret_cast<xcb_selection_request_event_t*>(event), answer);
            }
            free(event);
        }
        return NoAnswer;
    }

    xcb_connection_t* c;
    xcb_window_t root;
    xcb_window_t self;

private:
    void send(xcb_window_t target, xcb_atom_t type, uint32_t d1, uint32_t d2, uint32_t d3, uint32_t d4)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = target;
        event.type = type;
        event.data.data32[0] = self;
        event.data.data32[1] = d1;
        event.data.data32[2] = d2;
        event.data.data32[3] = d3;
        event.data.data32[4] = d4;
        xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(c);
    }

    void reply(const xcb_selection_request_event_t& request, const std::function<std::string(xcb_atom_t)>& answer)
    {
        const std::string data = answer(request.target);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, request.target, 8,
                            uint32_t(data.size()), data.data());
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        xcb_flush(c);
    }
};
