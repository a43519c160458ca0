// A drag source for tests: drags files, as a file manager does, to a point of the screen and
// drops them on the window that takes drags there.
//   xdnd_files_source <root x> <root y> <file>...
// Exits 0 when the target took the drop, 3 when it refused it, 4 when no window there takes drags.

#include "XdndSource.h"

#include <cctype>

namespace {

// file:///path, with every byte but the plain ones of a path escaped.
std::string uriOfPath(const std::string& path)
{
    std::string uri = "file://";
    for (const unsigned char byte : path) {
        if (std::isalnum(byte) || std::strchr("/-._~", byte)) {
            uri += char(byte);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 64;
    const int x = std::stoi(argv[1]), y = std::stoi(argv[2]);
    std::string uris;
    for (int i = 3; i < argc; ++i)
        uris += uriOfPath(argv[i]) + "\r\n";

    XdndSource source;
    const xcb_window_t target = source.awareWindowAt(x, y);
    if (target == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "xdnd_files_source: nothing at %d,%d takes drags\n", x, y);
        return XdndSource::NoTarget;
    }
    const xcb_atom_t uriList = source.atom("text/uri-list");
    const auto outcome = source.drag(target, x, y, {uriList}, [&](xcb_atom_t type) {
        return type == uriList ? uris : std::string();
    });
    if (outcome == XdndSource::Refused)
        std::fprintf(stderr, "xdnd_files_source: the window at %d,%d refused the drop\n", x, y);
    else if (outcome == XdndSource::NoAnswer)
        std::fprintf(stderr, "xdnd_files_source: no answer from the window at %d,%d\n", x, y);
    return outcome;
}
