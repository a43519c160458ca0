#pragma once
// A file's bytes as they were when it was opened, read into memory on a thread of its own, so a
// decoder can start on the first bytes while the rest are still coming in. Later changes to the
// file, or its removal, do not reach what is read.

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vips/vips8>

class FileSnapshot : public std::enable_shared_from_this<FileSnapshot> {
public:
    // Starts reading. Null when the path is not a regular file that can be opened, or there is no
    // memory for its bytes.
    static std::shared_ptr<FileSnapshot> of(const QString& path);
    ~FileSnapshot();
    FileSnapshot(const FileSnapshot&) = delete;
    FileSnapshot& operator=(const FileSnapshot&) = delete;

    // The file's size when it was opened; the bytes read may end sooner if it shrank meanwhile.
    gint64 openedSize() const { return expected_; }
    // Copies up to `length` bytes from `offset`, waiting until they are read. The number copied,
    // 0 past the end, -1 when the file could not be read.
    gint64 read(void* into, gint64 offset, gint64 length);
    // Every byte, waiting for the reading to end; null when the file could not be read. The blob
    // lives as long as the snapshot, or longer for whoever takes a reference.
    VipsBlob* wholeBytes();
    // Every byte when the reading has already ended well, else null, without waiting.
    VipsBlob* wholeBytesIfRead();
    // A source the library's loaders read these bytes from, with a position of its own.
    vips::VSource source();

private:
    FileSnapshot(char* bytes, gint64 size);
    void readFrom(int descriptor);
    VipsBlob* blobWhenEnded() const;

    std::mutex mutex_;
    std::condition_variable moreRead_;
    char* bytes_;  // owned here until the reading ends, then by blob_
    const gint64 expected_;
    gint64 read_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    VipsBlob* blob_ = nullptr;
};
