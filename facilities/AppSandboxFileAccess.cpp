/*
 * Grants access to a local path by looking for a stored bookmark of its standardized path and,
 * when none resolves, asking the user through a modal panel. The panel offers the nearest existing
 * folder of the path and its ancestors. A stale bookmark is replaced by a fresh one. An
 * unresolvable bookmark is replaced once the user confirms, when persisting. The block receives
 * the allowed URL and the bookmark data. The other entry points convert paths to URLs or reorder
 * arguments and end in the same request.
 */
#include "AppSandboxFileAccess.h"

#include "AppSandboxFileAccessOpenSavePanelDelegate.h"
#include "AppSandboxFileAccessPanel.h"
#include "AppSandboxFileAccessPersist.h"
#include "Bundle.h"
#include "FileBookmark.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

QString localized(const char* text)
{
    return QCoreApplication::translate("AppSandboxFileAccess", text);
}

bool existsAt(const QString& path)
{
    const QFileInfo item(path);
    // isSymLink keeps a dangling link, for which exists() is false because it follows the link.
    return item.exists() || item.isSymLink();
}

// The clean path with its symbolic links resolved, also below an existing ancestor when the
// item itself does not exist yet.
QString standardizedPath(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    // Walks up to an existing ancestor. For "/a/b/new/file" with only "/a/b" existing, existing
    // becomes "/a/b" and rest "/new/file". Then "/a/b" is canonicalized and rest appended.
    while (!existing.isEmpty() && existing != "/" && !QFileInfo::exists(existing)) {
        rest = "/" + QFileInfo(existing).fileName() + rest;
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    // canonicalFilePath is empty when it fails, and the unresolved path is kept instead.
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

} // namespace

AppSandboxFileAccess::AppSandboxFileAccess()
{
    // The display name falls back to the bundle name for the message.
    const QVariantMap info = Bundle::main().infoDictionary();
    QString name = info.value("CFBundleDisplayName").toString();
    if (name.isEmpty())
        name = info.value("CFBundleName").toString();
    title_ = localized("Allow Access");
    message_ = localized("%1 needs to access this path to continue. Click Allow to continue.").arg(name);
    prompt_ = localized("Allow");
}

std::unique_ptr<AppSandboxFileAccess> AppSandboxFileAccess::fileAccess()
{
    return std::make_unique<AppSandboxFileAccess>();
}

QUrl AppSandboxFileAccess::askPermissionForURL(const QUrl& url) const
{
    const AppSandboxFileAccessOpenSavePanelDelegate delegate(url);
    QString existing = QDir::cleanPath(url.toLocalFile());
    // Stops at the root or an empty path, so the loop ends even when nothing on the path exists.
    while (existing.size() >= 2 && !existsAt(existing))
        existing = QFileInfo(existing).path();

    AccessPanelSpec panel{title_, message_, prompt_, FileBookmark::fileUrlForPath(existing), {}};
    // Offers every folder from the nearest existing one up to the root that the delegate enables.
    // The loop runs at least once and ends after the root.
    for (QString path = existing;; path = QFileInfo(path).path()) {
        const QUrl choice = FileBookmark::fileUrlForPath(path);
        if (delegate.panel_shouldEnableURL(&panel, choice))
            panel.choices << choice;
        if (path.size() < 2)
            break;
    }

    QUrl confirmed;
    const auto run = [&] { confirmed = AccessPanelPresenter::shared().runModal(panel); };
    // The panel runs on the main thread; a call from another thread blocks until it has run there.
    // A blocking queued call made from the main thread itself would never return, hence the check.
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        run();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), run, Qt::BlockingQueuedConnection);
    // Only what the panel was allowed to offer counts as confirmed.
    if (confirmed.isEmpty() || !delegate.panel_shouldEnableURL(&panel, confirmed))
        return {};
    return confirmed;
}

QByteArray AppSandboxFileAccess::persistPermissionPath(const QString& path) const
{
    return persistPermissionURL(FileBookmark::fileUrlForPath(path));
}

QByteArray AppSandboxFileAccess::persistPermissionURL(const QUrl& url) const
{
    // Empty data means no bookmark could be made, and nothing is stored.
    const QByteArray data = FileBookmark::create(url);
    if (!data.isEmpty())
        AppSandboxFileAccessPersist::setBookmarkData_forURL(data, url);
    return data;
}

bool AppSandboxFileAccess::requestAccessPermissionsForFileURL_persistPermission_withBlock(
    const QUrl& url, bool persist, const AccessBlock& block) const
{
    // Only local files can be granted; anything else would offer the panel no real location.
    if (!url.isLocalFile())
        return false;
    // Standardizing lets the same file, reached through a link or with "..", find the same stored
    // bookmark.
    const QUrl requested = FileBookmark::fileUrlForPath(standardizedPath(url.toLocalFile()));
    QByteArray data = AppSandboxFileAccessPersist::bookmarkDataForURL(requested);
    QUrl allowed;
    bool unresolved = false;
    if (!data.isEmpty()) {
        const auto resolved = FileBookmark::resolve(data);
        // A stale bookmark is made again at its resolved location, which is allowed only if that
        // succeeds. A fresh one is used as it is. One that does not resolve leads to asking.
        if (resolved && resolved->stale) {
            AppSandboxFileAccessPersist::clearBookmarkDataForURL(requested);
            // If the new bookmark fails, allowed stays empty and the user is asked. data is then
            // empty, so a persisting request stores the confirmation.
            data = persistPermissionURL(resolved->url);
            if (!data.isEmpty())
                allowed = resolved->url;
        } else if (resolved) {
            allowed = resolved->url;
        } else {
            unresolved = true;
        }
    }

    // The user is asked even when persist is false; no bookmark is written then.
    if (allowed.isEmpty()) {
        allowed = askPermissionForURL(requested);
        if (allowed.isEmpty())
            return false;
        if (unresolved && persist) {
            // A bookmark that no longer resolves would make every later request ask again:
            // the new confirmation replaces it.
            AppSandboxFileAccessPersist::clearBookmarkDataForURL(AppSandboxFileAccessPersist::bookmarkedURLForURL(requested));
            data = persistPermissionURL(allowed);
        } else if (persist && data.isEmpty()) {
            data = persistPermissionURL(allowed);
        }
    }
    // data is the bookmark used or made, and is empty when there is none.
    if (block)
        block(allowed, data);
    return true;
}

bool AppSandboxFileAccess::requestAccessPermissionsForFilePath_persistPermission_withBlock(
    const QString& path, bool persist, const AccessBlock& block) const
{
    // The path becomes a file URL and is standardized there like any other request.
    return requestAccessPermissionsForFileURL_persistPermission_withBlock(FileBookmark::fileUrlForPath(path), persist,
                                                                          block);
}

bool AppSandboxFileAccess::accessFileURL_persistPermission_withBlock(const QUrl& url, bool persist,
                                                                     const Block& block) const
{
    // Access needs no start or stop on this system: the block runs as soon as access is granted,
    // and whatever it throws goes on to the caller.
    return requestAccessPermissionsForFileURL_persistPermission_withBlock(url, persist, [&](const QUrl&, const QByteArray&) {
        // A null block still counts as granted: true is returned.
        if (block)
            block();
    });
}

bool AppSandboxFileAccess::accessFilePath_persistPermission_withBlock(const QString& path, bool persist,
                                                                      const Block& block) const
{
    return accessFileURL_persistPermission_withBlock(FileBookmark::fileUrlForPath(path), persist, block);
}

// The same as the persistPermission-first form, with the arguments reordered.
bool AppSandboxFileAccess::accessFilePath_withBlock_persistPermission(const QString& path, const Block& block,
                                                                      bool persist) const
{
    return accessFilePath_persistPermission_withBlock(path, persist, block);
}

bool AppSandboxFileAccess::accessFileURL_withBlock_persistPermission(const QUrl& url, const Block& block,
                                                                     bool persist) const
{
    return accessFileURL_persistPermission_withBlock(url, persist, block);
}
