#pragma once
// Loads the images of a list one step ahead of the user: while one image is being edited, the
// next is read and its screen-sized picture made on a worker, so stepping to it shows it at once.
// One file is read at a time, the image asked for before the one after it, and only those two are
// kept: whatever a worker brings back that is neither (the user stepped past it meanwhile) is
// dropped on arrival.

#include "Image.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class ListImageLoader : public QObject {
public:
    struct Prepared {
        QString path;
        std::shared_ptr<Image> image;  // null when the file holds no readable image
        QImage picture;
    };

    explicit ListImageLoader(QObject* parent = nullptr);

    // `show` gets the image of `path` on the main thread: at once when it is ready, else once it
    // is loaded, unless another request comes first. `nextPath` (empty at the list's end) is
    // then made ready behind it.
    void request(const QString& path, const QString& nextPath, std::function<void(Prepared)> show);
    // Nothing more is shown, and nothing kept.
    void cancel();
    // The path whose image is ready and waiting; empty when none is.
    QString preparedPath() const { return ready_.path; }

    // Reads the file and makes its screen picture: worker-safe, no widget touched.
    static Prepared prepare(const QString& path);

private:
    // Starts the next read when none is running: the image asked for first, then the next one.
    void loadWhatIsMissing();
    void arrived(Prepared prepared);

    Prepared ready_;
    QString nextPath_;
    QString wanted_;
    std::function<void(Prepared)> show_;
    QString loading_;
};
