#pragma once
// Pixels passed through unchanged, telling whether reading them failed and whether any alpha
// they carried was below opaque. An encoder that pulls a damaged file's rows fails with the same
// kind of error as one that refuses the pixels; only this tells the two apart. And an encoder may
// leave out an alpha band that is opaque everywhere, which only the pixels it was given can tell
// from a band lost.

#include <atomic>
#include <memory>
#include <vips/vips8>

class WatchedPixels {
public:
    // Throws the library's error.
    explicit WatchedPixels(const vips::VImage& pixels);

    const vips::VImage& image() const { return image_; }
    // Whether a region of the watched pixels could not be made.
    bool readFailed() const { return seen_->readFailed.load(); }
    // Whether every pixel read so far was opaque (always, without an alpha band); once the
    // encoder has read them all, whether the alpha band carries nothing.
    bool readOnlyOpaque() const { return !seen_->translucent.load(); }

    struct Seen {
        std::atomic<bool> readFailed{false};
        std::atomic<bool> translucent{false};
    };

private:
    std::shared_ptr<Seen> seen_;
    vips::VImage image_;
};
