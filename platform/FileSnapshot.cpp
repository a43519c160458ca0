#include "FileSnapshot.h"

#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// A small first piece lets a header be parsed at once; larger ones after it keep the waking of
// waiting readers rare.
constexpr gint64 kFirstPiece = 64 * 1024;
constexpr gint64 kPiece = 1024 * 1024;

int releaseBytes(void* bytes, void*)
{
    g_free(bytes);
    return 0;
}

// One source's place in the snapshot; the library reads a source from one thread at a time.
struct SourcePosition {
    std::shared_ptr<FileSnapshot> snapshot;
    gint64 offset = 0;
};

gint64 readIntoSource(VipsSourceCustom*, void* into, gint64 length, gpointer data)
{
    auto* position = static_cast<SourcePosition*>(data);
    const gint64 copied = position->snapshot->read(into, position->offset, length);
    if (copied > 0)
        position->offset += copied;
    return copied;
}

gint64 seekInSource(VipsSourceCustom*, gint64 offset, int whence, gpointer data)
{
    auto* position = static_cast<SourcePosition*>(data);
    // The end is the size the file had when opened, so asking for it never waits for the reading.
    const gint64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? position->offset : position->snapshot->openedSize();
    if ((whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) || base + offset < 0)
        return -1;
    position->offset = base + offset;
    return position->offset;
}

void forgetPosition(gpointer data, GClosure*)
{
    delete static_cast<SourcePosition*>(data);
}

} // namespace

FileSnapshot::FileSnapshot(char* bytes, gint64 size) : bytes_(bytes), expected_(size)
{
}

FileSnapshot::~FileSnapshot()
{
    if (blob_)
        vips_area_unref(VIPS_AREA(blob_));
    else
        g_free(bytes_);
}

std::shared_ptr<FileSnapshot> FileSnapshot::of(const QString& path)
{
    const int descriptor = openRegularFile(path.toUtf8().constData());
    if (descriptor < 0)
        return nullptr;
    struct stat status {};
    char* bytes = nullptr;
    if (fstat(descriptor, &status) != 0
        || !(bytes = static_cast<char*>(g_try_malloc(std::max<gsize>(1, gsize(status.st_size)))))) {
        ::close(descriptor);
        return nullptr;
    }
    std::shared_ptr<FileSnapshot> snapshot(new FileSnapshot(bytes, status.st_size));
    // The thread keeps the snapshot alive until the last byte is in, whoever still wants it.
    try {
        std::thread([snapshot, descriptor] { snapshot->readFrom(descriptor); }).detach();
    } catch (const std::system_error&) {
        // Without a thread to spare, the bytes are read here before anything decodes them.
        snapshot->readFrom(descriptor);
    }
    return snapshot;
}

void FileSnapshot::readFrom(int descriptor)
{
    gint64 done = 0;
    bool failed = false;
    while (done < expected_) {
        const gint64 piece = std::min(expected_ - done, done == 0 ? kFirstPiece : kPiece);
        const ssize_t got = ::read(descriptor, bytes_ + done, size_t(piece));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        done += got;
        std::lock_guard lock(mutex_);
        read_ = done;
        moreRead_.notify_all();
    }
    ::close(descriptor);
    std::lock_guard lock(mutex_);
    // A file that shrank while it was read ends where its bytes did.
    if (!failed)
        blob_ = vips_blob_new(releaseBytes, bytes_, size_t(done));
    failed_ = failed;
    ended_ = true;
    moreRead_.notify_all();
}

gint64 FileSnapshot::read(void* into, gint64 offset, gint64 length)
{
    if (offset < 0 || length < 0)
        return -1;
    std::unique_lock lock(mutex_);
    moreRead_.wait(lock, [&] { return ended_ || read_ >= std::min(expected_, offset + std::max<gint64>(1, length)); });
    if (failed_)
        return -1;
    const gint64 copied = std::clamp<gint64>(read_ - offset, 0, length);
    lock.unlock();
    // Bytes below `read_` are never written again.
    std::memcpy(into, bytes_ + offset, size_t(copied));
    return copied;
}

VipsBlob* FileSnapshot::blobWhenEnded() const
{
    return ended_ && !failed_ ? blob_ : nullptr;
}

VipsBlob* FileSnapshot::wholeBytes()
{
    std::unique_lock lock(mutex_);
    moreRead_.wait(lock, [&] { return ended_; });
    return blobWhenEnded();
}

VipsBlob* FileSnapshot::wholeBytesIfRead()
{
    std::lock_guard lock(mutex_);
    return blobWhenEnded();
}

vips::VSource FileSnapshot::source()
{
    VipsSourceCustom* custom = vips_source_custom_new();
    auto* position = new SourcePosition{shared_from_this()};
    g_signal_connect_data(custom, "read", G_CALLBACK(readIntoSource), position, forgetPosition, GConnectFlags(0));
    g_signal_connect(custom, "seek", G_CALLBACK(seekInSource), position);
    return vips::VSource(VIPS_SOURCE(custom));
}
