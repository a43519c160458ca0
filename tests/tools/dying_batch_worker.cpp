// A batch resize worker that takes the request, says it is ready, and dies on the first image it
// is sent, as a worker whose decoder crashes on a damaged file would.

#include "ResizeWorkerMessages.h"

#include <cstdlib>

int main()
{
    const int socket = 3;
    if (!ResizeWorkerMessages::receive(socket) || !ResizeWorkerMessages::send(socket, QByteArray()))
        return 1;
    ResizeWorkerMessages::receive(socket);
    std::abort();
}
