#pragma once
// A remembered file location: its canonical path with the device and inode it had. Nothing on
// this system scopes file access, so a bookmark only tells whether the item is still the same.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace FileBookmark {

// The file URL of a path (made absolute), with a trailing slash when a folder stands there.
QUrl fileUrlForPath(const QString& path);

// Empty when nothing stands at the URL.
QByteArray create(const QUrl& url);

struct Resolved {
    QUrl url;
    bool stale = false;  // the item was found at a new path: the bookmark should be made again
};
// Where the remembered item is now: at its path, or renamed within its folder. Nothing when the
// data is not a bookmark, or when the item is gone or another item stands at its path.
std::optional<Resolved> resolve(const QByteArray& data);

} // namespace FileBookmark
