#pragma once
// What a batch run and its worker processes say to each other over a socket: first the job,
// then for each image its path one way and its pixel count and what it became the other way.
// Each message is one frame: its length, then its bytes.

#include "MadeImage.h"
#include "WorkerJob.h"

#include <QByteArray>
#include <chrono>
#include <optional>

namespace WorkerMessages {

using Deadline = std::chrono::steady_clock::time_point;

// The whole frame sent; false when the other side is gone.
bool send(int socket, const QByteArray& message);
// The next whole frame; nothing when the other side is gone, sent something malformed, or the
// deadline passed before the whole frame was in.
std::optional<QByteArray> receive(int socket, Deadline deadline = Deadline::max());

QByteArray fromJob(const WorkerJob& job);
std::optional<WorkerJob> toJob(const QByteArray& message);

QByteArray fromPath(const QString& path);
std::optional<QString> toPath(const QByteArray& message);

// How many pixels the image has, sent as soon as its header is read (0 when it has none), so the
// run knows how long to wait for the rest.
QByteArray fromPixelCount(quint64 pixels);
std::optional<quint64> toPixelCount(const QByteArray& message);

// What a worker made of an image, with the lines it logged meanwhile, for the run to log as its own.
struct Reply {
    MadeImage image;
    QStringList logged;
};
QByteArray fromReply(const Reply& reply);
std::optional<Reply> toReply(const QByteArray& message);

} // namespace WorkerMessages
