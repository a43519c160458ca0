/*
 * Filters what the permission panel can confirm: the requested URL is split once into components,
 * and a URL is enabled when its components are a leading run of those, so only the item and its
 * ancestors pass.
 */
#include "AppSandboxFileAccessOpenSavePanelDelegate.h"

AppSandboxFileAccessOpenSavePanelDelegate::AppSandboxFileAccessOpenSavePanelDelegate(const QUrl& fileURL)
    : pathComponents_(pathComponentsOfURL(fileURL))
{
}

bool AppSandboxFileAccessOpenSavePanelDelegate::panel_shouldEnableURL(const void*, const QUrl& url) const
{
    const QStringList components = pathComponentsOfURL(url);
    // For a request of "/a/b", "/a" gives ("/", "a") and is enabled, while "/a/b/c" has four
    // components and is refused.
    if (components.size() > pathComponents_.size())
        return false;
    for (qsizetype i = 0; i < components.size(); ++i)
        if (components[i] != pathComponents_[i])
            return false;
    return true;
}

QStringList AppSandboxFileAccessOpenSavePanelDelegate::pathComponentsOfURL(const QUrl& url)
{
    const QString path = url.path();
    if (path.isEmpty())
        return {};
    QStringList components = path.split('/', Qt::SkipEmptyParts);
    if (path.startsWith('/'))
        components.prepend(QStringLiteral("/"));
    return components;
}
