// A batch worker that takes the job, says it is ready, and dies on the first image it
// is sent, as a worker whose decoder crashes on a damaged file would. With REMOVE_ITSELF set in
// its environment it first removes its own program file, so that no other worker can start.

#include "WorkerMessages.h"

#include <cstdlib>
#include <unistd.h>

int main(int, char** argv)
{
    const int socket = 3;
    if (!WorkerMessages::receive(socket) || !WorkerMessages::send(socket, QByteArray()))
        return 1;
    WorkerMessages::receive(socket);
    if (std::getenv("REMOVE_ITSELF"))
        ::unlink(argv[0]);
    std::abort();
}
