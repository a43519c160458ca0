#pragma once
// Decides which locations the permission panel lets the user confirm: the requested item and
// its ancestors, nothing else.

#include <QStringList>
#include <QUrl>

class AppSandboxFileAccessOpenSavePanelDelegate {
public:
    explicit AppSandboxFileAccessOpenSavePanelDelegate(const QUrl& fileURL);

    QStringList pathComponents() const { return pathComponents_; }
    void setPathComponents(const QStringList& components) { pathComponents_ = components; }

    // The panel argument is the asking panel; the answer depends on the URL alone.
    bool panel_shouldEnableURL(const void* panel, const QUrl& url) const;

    // "/" followed by the path's names: "file:///a/b/" gives ("/", "a", "b").
    static QStringList pathComponentsOfURL(const QUrl& url);

private:
    QStringList pathComponents_;
};
