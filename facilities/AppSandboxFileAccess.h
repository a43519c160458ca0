#pragma once
// Access to a file or folder the user has granted: asked once in a panel that can confirm only
// the item or one of its ancestors, then remembered as a bookmark (AppSandboxFileAccessPersist).
// Nothing on this system confines file access, so access needs no start or stop here; the
// component still asks and remembers as callers expect.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class AppSandboxFileAccess {
public:
    using AccessBlock = std::function<void(const QUrl& url, const QByteArray& bookmarkData)>;
    using Block = std::function<void()>;

    AppSandboxFileAccess();
    static std::unique_ptr<AppSandboxFileAccess> fileAccess();

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString message() const { return message_; }
    void setMessage(const QString& message) { message_ = message; }
    QString prompt() const { return prompt_; }
    void setPrompt(const QString& prompt) { prompt_ = prompt; }

    // The location the user confirmed, or an empty URL. Runs the panel on the main thread,
    // the calling thread waiting.
    QUrl askPermissionForURL(const QUrl& url) const;

    QByteArray persistPermissionPath(const QString& path) const;
    // Remembers the location; its bookmark, or empty when none could be made.
    QByteArray persistPermissionURL(const QUrl& url) const;

    // Finds or asks for access; false when the user refused, and then the block does not run.
    bool requestAccessPermissionsForFileURL_persistPermission_withBlock(const QUrl& url, bool persist,
                                                                        const AccessBlock& block) const;
    bool requestAccessPermissionsForFilePath_persistPermission_withBlock(const QString& path, bool persist,
                                                                         const AccessBlock& block) const;
    bool accessFileURL_persistPermission_withBlock(const QUrl& url, bool persist, const Block& block) const;
    bool accessFilePath_persistPermission_withBlock(const QString& path, bool persist, const Block& block) const;
    bool accessFilePath_withBlock_persistPermission(const QString& path, const Block& block, bool persist) const;
    bool accessFileURL_withBlock_persistPermission(const QUrl& url, const Block& block, bool persist) const;

private:
    QString title_;
    QString message_;
    QString prompt_;
};
