#pragma once
// One page of a PDF: an image file, an identifier for image browsers and a transform applied
// to the file's pixels when the page image is made. Safe to use from several threads.

#include "FilterImage.h"
#include "Geometry.h"
#include "Image.h"

#include <QString>
#include <memory>
#include <mutex>

class LRHMPageItem {
public:
    LRHMPageItem() = default;
    explicit LRHMPageItem(const QString& filePath);  // initWithFilepath:

    QString filePath() const { return filePath_.get(); }
    void setFilePath(const QString& path) { filePath_.set(path); }
    QString identify() const { return identify_.get(); }
    void setIdentify(const QString& identify) { identify_.set(identify); }
    // The file's name without its extension; empty when there is no path.
    QString fileName() const;
    AffineTransform transform() const { return transform_.get(); }
    void setTransform(const AffineTransform& transform) { transform_.set(transform); }

    // "<name>_<random number>".
    void createIdentifyWith(const QString& path);
    // The file as it loads, or with the transform applied; null when the file does not load.
    std::shared_ptr<Image> pageImage() const;
    // The current transform followed by the given one.
    void appendCGTransform(const AffineTransform& transform);

    static std::shared_ptr<Image> ciimageToNSImage(const FilterImage& image);
    static FilterImage NSImageToCIImage(const std::shared_ptr<Image>& image);
    static std::shared_ptr<Image> cgimageRef(const char* path);

    // What an image browser asks of an item.
    QString imageUID() const { return identify(); }
    static QString imageRepresentationType();
    std::shared_ptr<Image> imageRepresentation() const { return pageImage(); }

private:
    // A value read and written whole under its own lock.
    template <typename T>
    class Guarded {
    public:
        T get() const
        {
            std::lock_guard lock(mutex_);
            return value_;
        }
        void set(const T& value)
        {
            std::lock_guard lock(mutex_);
            value_ = value;
        }
        template <typename Change>
        void change(Change change)
        {
            std::lock_guard lock(mutex_);
            change(value_);
        }

    private:
        mutable std::mutex mutex_;
        T value_{};
    };

    Guarded<QString> filePath_;
    Guarded<QString> identify_;
    Guarded<AffineTransform> transform_;
};
