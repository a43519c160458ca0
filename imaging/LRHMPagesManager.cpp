/*
 * Guards the shared page list with a lock held only for each list operation. Items come out as
 * shared pointers, so an item stays usable after it leaves the list, and slow work on it runs
 * outside the lock.
 */
#include "LRHMPagesManager.h"

LRHMPagesManager& LRHMPagesManager::shareImagesManager()
{
    // Never destroyed: workers may still reach it while the program quits.
    static auto* shared = new LRHMPagesManager;
    return *shared;
}

void LRHMPagesManager::addPageItemWith(const QString& path)
{
    std::lock_guard lock(listMutex_);
    if (!imageList_)
        imageList_.emplace();
    imageList_->append(std::make_shared<LRHMPageItem>(path));
}

qsizetype LRHMPagesManager::pageImageCount() const
{
    std::lock_guard lock(listMutex_);
    return imageList_ ? imageList_->size() : 0;
}

std::shared_ptr<Image> LRHMPagesManager::pageImageAt(qsizetype index) const
{
    const std::shared_ptr<LRHMPageItem> item = pageItemAt(index);
    // The image is made after the lock is released, so decoding one page never blocks other
    // threads' list calls.
    return item ? item->pageImage() : nullptr;
}

std::shared_ptr<LRHMPageItem> LRHMPagesManager::pageItemAt(qsizetype index) const
{
    std::lock_guard lock(listMutex_);
    return isValidIndex(index) ? imageList_->at(index) : nullptr;
}

void LRHMPagesManager::removePageItemAt(qsizetype index)
{
    std::lock_guard lock(listMutex_);
    if (isValidIndex(index))
        imageList_->removeAt(index);
}

void LRHMPagesManager::insertPageItem_atIndex(std::shared_ptr<LRHMPageItem> item, qsizetype index)
{
    std::lock_guard lock(listMutex_);
    if (item && isValidIndex(index))
        imageList_->insert(index, std::move(item));
}

void LRHMPagesManager::cleanUpCache()
{
    std::lock_guard lock(listMutex_);
    // The list is emptied but kept, so later calls see an empty list rather than none.
    if (imageList_)
        imageList_->clear();
}

void LRHMPagesManager::appendTransform_atPageItem(const AffineTransform& transform, qsizetype index)
{
    if (const std::shared_ptr<LRHMPageItem> item = pageItemAt(index))
        item->appendCGTransform(transform);
}

void LRHMPagesManager::autoReloadPageItemIdentifyAt(qsizetype index)
{
    if (const std::shared_ptr<LRHMPageItem> item = pageItemAt(index))
        item->setIdentify(item->identify() + QStringLiteral("_1"));
}
