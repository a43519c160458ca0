#pragma once
// Loads the images of a list one step ahead of the user: while one image is being edited, the
// next is read and its screen-sized picture made on a worker, so stepping to it shows it at once.
// Only the image asked for and the one after it are ever kept; whatever else a worker brings back
// (the user stepped past it meanwhile) is dropped on arrival.

#include "Image.h"

#include <QImage>
#include <QObject>
#include <QSet>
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
    void load(const QString& path);
    void arrived(Prepared prepared);

    Prepared ready_;
    QString nextPath_;
    QString wanted_;
    std::function<void(Prepared)> show_;
    QSet<QString> loading_;
};
