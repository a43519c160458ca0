// A drag source for tests: drops one promised file on a window through the X11 Direct Save
// protocol, then answers the target the way it is told to.
//   xds_source <target window> <root x> <root y> <suggested name> <content file> <S|F|E>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

xcb_connection_t* c;
xcb_window_t self;

xcb_atom_t atom(const char* name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t value = reply->atom;
    free(reply);
    return value;
}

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

std::string ownProperty(xcb_atom_t property)
{
    auto* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, self, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    std::string value(static_cast<const char*>(xcb_get_property_value(reply)), size_t(xcb_get_property_value_length(reply)));
    free(reply);
    return value;
}

// file://host/path -> /path (percent escapes decoded)
std::string pathOfUri(const std::string& uri)
{
    const size_t start = uri.find('/', strlen("file://"));
    std::string path;
    for (size_t i = start; i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size()) {
            path += char(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7)
        return 64;
    const xcb_window_t target = xcb_window_t(std::stoul(argv[1]));
    const uint32_t x = uint32_t(std::stoi(argv[2])), y = uint32_t(std::stoi(argv[3]));
    const std::string name = argv[4];
    std::ifstream in(argv[5], std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char mode = argv[6][0];

    c = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    self = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, self, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    const xcb_atom_t directSave = atom("XdndDirectSave0"), textPlain = atom("text/plain");
    const xcb_atom_t octets = atom("application/octet-stream"), selection = atom("XdndSelection");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, self, directSave, textPlain, 8, uint32_t(name.size()), name.data());
    xcb_set_selection_owner(c, self, selection, XCB_CURRENT_TIME);

    send(target, atom("XdndEnter"), 5u << 24, directSave, octets, XCB_ATOM_NONE);
    send(target, atom("XdndPosition"), 0, (x << 16) | y, XCB_CURRENT_TIME, atom("XdndActionCopy"));
    const xcb_atom_t status = atom("XdndStatus"), finished = atom("XdndFinished");
    bool dropped = false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == status && !dropped) {
                if (!(message->data.data32[1] & 1)) {
                    std::fprintf(stderr, "xds_source: the target refused the drag\n");
                    free(event);
                    return 3;
                }
                dropped = true;
                send(target, atom("XdndDrop"), 0, XCB_CURRENT_TIME, 0, 0);
            } else if (message->type == finished) {
                free(event);
                return 0;
            }
        } else if (type == XCB_SELECTION_REQUEST) {
            auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            std::string reply;
            if (request->target == directSave) {
                reply = std::string(1, mode);
                if (mode == 'S') {
                    std::ofstream out(pathOfUri(ownProperty(directSave)), std::ios::binary);
                    out << content;
                }
            } else if (request->target == octets) {
                reply = content;
            }
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, request->target, 8,
                                uint32_t(reply.size()), reply.data());
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            notify.property = request->property;
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
            xcb_flush(c);
        }
        free(event);
    }
    std::fprintf(stderr, "xds_source: no answer from the target\n");
    return 2;
}
