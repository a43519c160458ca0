// A drag source for tests: drops one promised file on a window through the X11 Direct Save
// protocol, then answers the target the way it is told to.
//   xds_source <target window> <root x> <root y> <suggested name> <content file> <S|F|E>

#include "XdndSource.h"

#include <fstream>
#include <iterator>

namespace {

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
    const int x = std::stoi(argv[2]), y = std::stoi(argv[3]);
    const std::string name = argv[4];
    std::ifstream in(argv[5], std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char mode = argv[6][0];

    XdndSource source;
    const xcb_atom_t directSave = source.atom("XdndDirectSave0"), textPlain = source.atom("text/plain");
    const xcb_atom_t octets = source.atom("application/octet-stream");
    xcb_change_property(source.c, XCB_PROP_MODE_REPLACE, source.self, directSave, textPlain, 8,
                        uint32_t(name.size()), name.data());
    const auto outcome = source.drag(target, x, y, {directSave, octets}, [&](xcb_atom_t type) -> std::string {
        if (type == directSave) {
            if (mode == 'S') {
                std::ofstream out(pathOfUri(source.ownProperty(directSave)), std::ios::binary);
                out << content;
            }
            return std::string(1, mode);
        }
        return type == octets ? content : std::string();
    });
    if (outcome == XdndSource::Refused)
        std::fprintf(stderr, "xds_source: the target refused the drag\n");
    else if (outcome == XdndSource::NoAnswer)
        std::fprintf(stderr, "xds_source: no answer from the target\n");
    return outcome;
}
