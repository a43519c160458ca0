#pragma once
// What a batch run and its resize worker processes say to each other over a socket: first the
// request, then for each image its path one way and what it became the other way. Each message
// is one frame: its length, then its bytes.

#include "BatchResize.h"

#include <QByteArray>
#include <optional>

namespace ResizeWorkerMessages {

// The whole frame sent; false when the other side is gone.
bool send(int socket, const QByteArray& message);
// The next whole frame; nothing when the other side is gone or sent something malformed.
std::optional<QByteArray> receive(int socket);

QByteArray fromRequest(const BatchResize::Request& request);
std::optional<BatchResize::Request> toRequest(const QByteArray& message);

QByteArray fromPath(const QString& path);
std::optional<QString> toPath(const QByteArray& message);

// What a worker made of an image, with the lines it logged meanwhile, for the run to log as its own.
struct Reply {
    BatchResize::ResizedImage image;
    QStringList logged;
};
QByteArray fromReply(const Reply& reply);
std::optional<Reply> toReply(const QByteArray& message);

} // namespace ResizeWorkerMessages
