#include "ListImageLoader.h"

#include "SourceNames.h"
#include "Dispatch.h"
#include "ImageView.h"

#include <QCoreApplication>
#include <QPointer>

ListImageLoader::ListImageLoader(QObject* parent) : QObject(parent) {}

ListImageLoader::Prepared ListImageLoader::prepare(const QString& path)
{
    // A name that is not UTF-8 would load the sibling its text names: it is shown as unreadable.
    if (!SourceNames::isTrueName(path))
        return {path, nullptr, {}};
    Prepared prepared{path, Image::fromFile(path), {}};
    if (prepared.image)
        prepared.picture = ImageView::previewOf(*prepared.image);
    // A header that reads with pixels that do not (a file cut short or damaged) is no image either.
    if (prepared.picture.isNull())
        prepared.image = nullptr;
    return prepared;
}

void ListImageLoader::request(const QString& path, const QString& nextPath, std::function<void(Prepared)> show)
{
    nextPath_ = nextPath;
    wanted_.clear();
    show_ = nullptr;
    if (!path.isEmpty() && ready_.path == path) {
        Prepared shown = std::move(ready_);
        ready_ = {};
        show(std::move(shown));
    } else {
        // What was made ready is not what is shown next: it goes, so two images are the most held.
        ready_ = {};
        wanted_ = path;
        show_ = std::move(show);
    }
    loadWhatIsMissing();
}

void ListImageLoader::cancel()
{
    nextPath_.clear();
    wanted_.clear();
    show_ = nullptr;
    ready_ = {};
}

void ListImageLoader::loadWhatIsMissing()
{
    if (!loading_.isEmpty())
        return;
    QString path = wanted_;
    if (path.isEmpty() && ready_.path != nextPath_)
        path = nextPath_;
    if (path.isEmpty())
        return;
    loading_ = path;
    const QPointer<ListImageLoader> self(this);
    dispatch::globalAsync(dispatch::Priority::High, [self, path] {
        Prepared prepared = prepare(path);
        // The application carries the call: the loader may be gone by the time it runs.
        dispatch::mainAsync(qApp, [self, prepared = std::move(prepared)]() mutable {
            if (self)
                self->arrived(std::move(prepared));
        });
    });
}

void ListImageLoader::arrived(Prepared prepared)
{
    loading_.clear();
    if (!wanted_.isEmpty() && prepared.path == wanted_) {
        std::function<void(Prepared)> show = std::move(show_);
        show_ = nullptr;
        wanted_.clear();
        show(std::move(prepared));
    } else if (!nextPath_.isEmpty() && prepared.path == nextPath_) {
        ready_ = std::move(prepared);
    }
    loadWhatIsMissing();
}
