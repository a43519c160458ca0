#pragma once
// Remembered permissions: one bookmark per confirmed location in the user defaults, under
// "bd_" + the location's file URL. A folder's bookmark serves every item below it.

#include <QByteArray>
#include <QString>
#include <QUrl>

class AppSandboxFileAccessPersist {
public:
    static QString keyForBookmarkDataForURL(const QUrl& url);
    // The nearest stored bookmark for the URL or one of its ancestors (the root's own key aside).
    static QByteArray bookmarkDataForURL(const QUrl& url);
    // The URL itself or the ancestor whose key holds that bookmark; empty when none.
    static QUrl bookmarkedURLForURL(const QUrl& url);
    static void setBookmarkData_forURL(const QByteArray& data, const QUrl& url);
    static void clearBookmarkDataForURL(const QUrl& url);
};
