#pragma once
// Pixels passed through unchanged, telling whether reading them failed. An encoder that pulls a
// damaged file's rows fails with the same kind of error as one that refuses the pixels; only
// this tells the two apart.

#include <atomic>
#include <memory>
#include <vips/vips8>

class WatchedPixels {
public:
    // Throws the library's error.
    explicit WatchedPixels(const vips::VImage& pixels);

    const vips::VImage& image() const { return image_; }
    // Whether a region of the watched pixels could not be made.
    bool readFailed() const { return readFailed_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> readFailed_;
    vips::VImage image_;
};
