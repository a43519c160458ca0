/*
 * Frames messages over a stream socket and turns jobs, paths, pixel counts and replies into bytes
 * and back. send writes an eight-byte length and then the bytes. receive reads the length, refuses
 * one past kLongestFrame, then reads exactly that many bytes, polling before each read so a
 * deadline can end the wait. Each from/to pair shares one QDataStream field order, and decoded
 * accepts a message only when its reader ended with no error and no bytes left over.
 */
#include "WorkerMessages.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace WorkerMessages {

namespace {

// Larger than any image a batch writes; a length past it is taken for a broken stream.
constexpr std::uint64_t kLongestFrame = std::uint64_t(1) << 32;

// Moves all `length` bytes with `step`, a send or a receive moving some of them at a time; false
// when the other side is gone.
template <typename Bytes, typename Step>
bool moveAll(Bytes* data, size_t length, Step step)
{
    // Each step may move fewer bytes than asked, and the loop advances past them until none are
    // left. An interrupted call is retried; an error or a zero count (a closed peer, or a missed
    // deadline in receiveAll) ends it with false.
    while (length > 0) {
        const ssize_t moved = step(data, length);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        data += moved;
        length -= size_t(moved);
    }
    return true;
}

bool sendAll(int socket, const char* data, size_t length)
{
    // Without a signal: a worker gone away is an error to handle, not the end of the program.
    return moveAll(data, length, [socket](const char* at, size_t left) { return ::send(socket, at, left, MSG_NOSIGNAL); });
}

// Whether the socket has something to read (or has ended) before the deadline.
bool readableBefore(int socket, Deadline deadline)
{
    for (;;) {
        int timeout = -1;
        // The timeout is the time left, rounded up to whole milliseconds: 1.2 ms left polls for 2
        // ms, a deadline already passed polls for 0 and returns at once, and Deadline::max() keeps
        // -1, waiting with no limit.
        if (deadline != Deadline::max()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            timeout = int(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, std::numeric_limits<int>::max()));
        }
        pollfd ready{socket, POLLIN, 0};
        const int polled = ::poll(&ready, 1, timeout);
        if (polled > 0)
            return true;
        // Zero ready descriptors means the timeout ran out; any error other than an interrupted
        // call also gives up.
        if (polled == 0 || errno != EINTR)
            return false;
    }
}

bool receiveAll(int socket, char* data, size_t length, Deadline deadline)
{
    return moveAll(data, length, [socket, deadline](char* at, size_t left) -> ssize_t {
        // Reporting zero bytes when nothing came in time makes moveAll stop as it does for a
        // closed peer.
        return readableBefore(socket, deadline) ? ::recv(socket, at, left, 0) : 0;
    });
}

template <typename Write>
QByteArray encoded(Write write)
{
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    write(stream);
    return message;
}

// The value read by `read`, when the message held exactly it.
template <typename Value, typename Read>
std::optional<Value> decoded(const QByteArray& message, Read read)
{
    QDataStream stream(message);
    Value value = read(stream);
    // A failed read or unread trailing bytes both reject the message, so a frame with another
    // field layout is never half-accepted.
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return value;
}

} // namespace

bool send(int socket, const QByteArray& message)
{
    // The length goes out as the raw eight bytes of a host-order integer, which receive reads back
    // the same way.
    const std::uint64_t length = std::uint64_t(message.size());
    return sendAll(socket, reinterpret_cast<const char*>(&length), sizeof length)
           && sendAll(socket, message.constData(), size_t(message.size()));
}

std::optional<QByteArray> receive(int socket, Deadline deadline)
{
    std::uint64_t length = 0;
    // A length over 4 GiB is refused before any memory is reserved for it.
    if (!receiveAll(socket, reinterpret_cast<char*>(&length), sizeof length, deadline) || length > kLongestFrame)
        return std::nullopt;
    QByteArray message(qsizetype(length), Qt::Uninitialized);
    if (!receiveAll(socket, message.data(), size_t(length), deadline))
        return std::nullopt;
    return message;
}

QByteArray fromJob(const WorkerJob& job)
{
    return encoded([&](QDataStream& out) {
        const BatchResize::Request& resize = job.resize;
        // Every request's fields are written whatever the kind, in the order toJob reads them;
        // changing one side without the other breaks every message.
        out << quint8(job.kind) << resize.widthText << resize.heightText << resize.proportional << resize.dontEnlarge
            << qint32(job.convert.tag) << qint32(job.convert.sliderValue) << qint64(job.crop.width) << qint64(job.crop.height)
            << qint32(job.crop.alignment);
    });
}

std::optional<WorkerJob> toJob(const QByteArray& message)
{
    std::optional<WorkerJob> job = decoded<WorkerJob>(message, [](QDataStream& in) {
        WorkerJob job;
        BatchResize::Request& resize = job.resize;
        quint8 kind = 0;
        qint32 tag = 0, sliderValue = 0, alignment = 0;
        qint64 width = 0, height = 0;
        in >> kind >> resize.widthText >> resize.heightText >> resize.proportional >> resize.dontEnlarge >> tag >> sliderValue
            >> width >> height >> alignment;
        job.kind = WorkerJob::Kind(kind);
        job.convert = {tag, sliderValue};
        job.crop = {long(width), long(height), alignment};
        return job;
    });
    // The kind byte is cast unchecked above, so a value past Measure, such as 7, is turned away
    // here.
    if (job && job->kind > WorkerJob::Kind::Measure)
        return std::nullopt;
    return job;
}

QByteArray fromPath(const QString& path)
{
    return encoded([&](QDataStream& out) { out << path; });
}

std::optional<QString> toPath(const QByteArray& message)
{
    return decoded<QString>(message, [](QDataStream& in) {
        QString path;
        in >> path;
        return path;
    });
}

QByteArray fromPixelCount(quint64 pixels)
{
    return encoded([&](QDataStream& out) { out << pixels; });
}

std::optional<quint64> toPixelCount(const QByteArray& message)
{
    return decoded<quint64>(message, [](QDataStream& in) {
        quint64 pixels = 0;
        in >> pixels;
        return pixels;
    });
}

QByteArray fromReply(const Reply& reply)
{
    return encoded([&](QDataStream& out) {
        const MadeImage& image = reply.image;
        out << reply.logged << image.skipped << image.notPlanned << image.baseName << image.extension
            << image.sourceSize.width << image.sourceSize.height << quint32(image.outputs.size());
        for (const MadeImage::Output& output : image.outputs)
            out << output.bytes << output.failure;
    });
}

std::optional<Reply> toReply(const QByteArray& message)
{
    return decoded<Reply>(message, [](QDataStream& in) {
        Reply reply;
        MadeImage& image = reply.image;
        quint32 outputs = 0;
        in >> reply.logged >> image.skipped >> image.notPlanned >> image.baseName >> image.extension
            >> image.sourceSize.width >> image.sourceSize.height >> outputs;
        // Each output takes at least its length's four bytes, so a count past the message is
        // broken, not a reason to reserve memory.
        for (quint32 i = 0; i < outputs && in.status() == QDataStream::Ok && !in.atEnd(); ++i) {
            MadeImage::Output output;
            in >> output.bytes >> output.failure;
            image.outputs.push_back(output);
        }
        // When the loop stopped early because the message ran out, say three outputs announced but
        // one read, the count differs and the corrupt status makes decoded return nothing.
        if (image.outputs.size() != outputs)
            in.setStatus(QDataStream::ReadCorruptData);
        return reply;
    });
}

} // namespace WorkerMessages
