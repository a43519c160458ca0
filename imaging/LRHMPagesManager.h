#pragma once
// The process-wide list of PDF pages that every PDF export fills and reads. Each operation is
// safe on its own; an export holds exclusiveUse() for its whole run so that two exports never
// mix their pages.

#include "LRHMPageItem.h"

#include <QList>
#include <memory>
#include <mutex>
#include <optional>

class LRHMPagesManager {
public:
    static LRHMPagesManager& shareImagesManager();

    std::unique_lock<std::mutex> exclusiveUse() { return std::unique_lock(exportMutex_); }

    void addPageItemWith(const QString& path);
    qsizetype pageImageCount() const;
    std::shared_ptr<Image> pageImageAt(qsizetype index) const;
    std::shared_ptr<LRHMPageItem> pageItemAt(qsizetype index) const;
    void removePageItemAt(qsizetype index);
    // Before the item at the index; an index at the end or beyond, or no item, does nothing.
    void insertPageItem_atIndex(std::shared_ptr<LRHMPageItem> item, qsizetype index);
    void cleanUpCache();
    void appendTransform_atPageItem(const AffineTransform& transform, qsizetype index);
    // A new identifier, so that an image browser shows the item afresh.
    void autoReloadPageItemIdentifyAt(qsizetype index);

private:
    LRHMPagesManager() = default;
    bool isValidIndex(qsizetype index) const { return imageList_ && index >= 0 && index < imageList_->size(); }

    std::mutex exportMutex_;
    mutable std::mutex listMutex_;
    std::optional<QList<std::shared_ptr<LRHMPageItem>>> imageList_;  // made by the first addition
};
