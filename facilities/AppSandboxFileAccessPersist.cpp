/*
 * Keeps bookmark bytes in the standard Defaults under a key built from the fully encoded URL. A
 * lookup walks from the URL up through its ancestors and stops at the first key holding a byte
 * array.
 */
#include "AppSandboxFileAccessPersist.h"

#include "Defaults.h"

namespace {

// The URL minus its last component, as a folder URL ("file:///a/b/c" gives "file:///a/b/").
QUrl parentURL(const QUrl& url)
{
    return url.adjusted(QUrl::StripTrailingSlash).resolved(QUrl(QStringLiteral(".")));
}

} // namespace

QString AppSandboxFileAccessPersist::keyForBookmarkDataForURL(const QUrl& url)
{
    return QStringLiteral("bd_%1").arg(url.toString(QUrl::FullyEncoded));
}

QUrl AppSandboxFileAccessPersist::bookmarkedURLForURL(const QUrl& url)
{
    // The walk stops once the path is shorter than two characters, so "/" is never looked up:
    // "/a/b" tries "/a/b", then "/a/", then ends. Only a QByteArray value counts as a bookmark.
    for (QUrl candidate = url; candidate.path().size() >= 2; candidate = parentURL(candidate))
        if (Defaults::standard().value(keyForBookmarkDataForURL(candidate)).typeId() == QMetaType::QByteArray)
            return candidate;
    return {};
}

QByteArray AppSandboxFileAccessPersist::bookmarkDataForURL(const QUrl& url)
{
    const QUrl bookmarked = bookmarkedURLForURL(url);
    return bookmarked.isEmpty() ? QByteArray()
                                : Defaults::standard().value(keyForBookmarkDataForURL(bookmarked)).toByteArray();
}

void AppSandboxFileAccessPersist::setBookmarkData_forURL(const QByteArray& data, const QUrl& url)
{
    Defaults::standard().setValue(keyForBookmarkDataForURL(url), data);
}

void AppSandboxFileAccessPersist::clearBookmarkDataForURL(const QUrl& url)
{
    Defaults::standard().removeValue(keyForBookmarkDataForURL(url));
}
