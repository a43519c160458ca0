#include "UtilsPromisedFiles.h"

#include "Dispatch.h"

#include <QDateTime>
#include <QFileInfo>
#include <QObject>

namespace Utils {

namespace {

constexpr int pollIntervalMs = 500;

} // namespace

struct PromisedFileWait::Reading {
    QDateTime modified;  // invalid while the file is missing
    qint64 size = 0;

    static Reading of(const QString& path)
    {
        const QFileInfo file(path);
        return file.exists() ? Reading{file.lastModified(), file.size()} : Reading{};
    }
    // Both present and equal: a file that is missing in either reading has not settled.
    bool settledWith(const Reading& later) const
    {
        return modified.isValid() && later.modified.isValid() && modified == later.modified && size == later.size;
    }
};

PromisedFileWait::PromisedFileWait(QString path, std::function<void(bool)> completion)
    : path_(std::move(path)), completion_(std::move(completion))
{
}

PromisedFileWait::~PromisedFileWait()
{
    delete context_;
}

void PromisedFileWait::start()
{
    context_ = new QObject;
    checkAfterDelay(Reading::of(path_));
}

void PromisedFileWait::cancel()
{
    // Later, not now: cancel may be called from inside a check that runs on this context.
    if (context_)
        context_->deleteLater();
    context_ = nullptr;
}

void PromisedFileWait::checkAfterDelay(const Reading& kept)
{
    dispatch::after(pollIntervalMs, context_, [self = shared_from_this(), kept] {
        if (!QFileInfo(QFileInfo(self->path_).absolutePath()).isDir()) {
            self->cancel();
            return;
        }
        const Reading now = Reading::of(self->path_);
        if (!kept.settledWith(now)) {
            self->checkAfterDelay(now);
            return;
        }
        self->cancel();
        self->completion_(true);
    });
}

std::shared_ptr<PromisedFileWait> checkPromisedFilePathComplete_andCompletion(const QString& path,
                                                                             std::function<void(bool)> completion)
{
    auto wait = std::make_shared<PromisedFileWait>(path, std::move(completion));
    wait->start();
    return wait;
}

} // namespace Utils
