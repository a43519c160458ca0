/*
 * Keeps settings in a map loaded once from a property list and guarded by a mutex; each change
 * rewrites the whole file under the lock, then posts a change notification outside it. The shared
 * instance is created on first use under a mutex of its own and is replaced by resetStandard.
 */
#include "Defaults.h"

#include "Bundle.h"
#include "DamagedFile.h"
#include "Log.h"
#include "NotificationCenter.h"
#include "PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

std::unique_ptr<Defaults>& standardInstance()
{
    // Kept in a function so that standard() and resetStandard() share the one pointer.
    static std::unique_ptr<Defaults> instance;
    return instance;
}

} // namespace

Defaults::Defaults(QString path) : path_(std::move(path))
{
    if (!QFileInfo::exists(path_))
        return;
    const std::optional<QVariant> root = readPropertyList(path_);
    // Only a dictionary root is accepted; a readable list of another kind is moved aside like one
    // that failed to parse.
    if (root && root->typeId() == QMetaType::QVariantMap)
        values_ = root->toMap();
    else
        // A damaged settings file would be overwritten by the next change: it is kept aside
        // and the defaults apply.
        moveDamagedFileAside(path_, "settings");
}

Defaults& Defaults::standard()
{
    static QMutex creation;
    QMutexLocker lock(&creation);
    auto& instance = standardInstance();
    if (!instance)
        instance = std::make_unique<Defaults>(standardPath());
    return *instance;
}

QString Defaults::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
           Bundle::main().identifier() + ".plist";
}

void Defaults::resetStandard()
{
    // Rereads the file at the path worked out now, e.g. after HOME changed; the old instance is
    // destroyed.
    standardInstance() = std::make_unique<Defaults>(standardPath());
}

QVariant Defaults::value(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    return values_.value(key);
}

bool Defaults::contains(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    return values_.contains(key);
}

bool Defaults::boolForKey(const QString& key) const
{
    return value(key).toBool();
}

qint64 Defaults::integerForKey(const QString& key) const
{
    return value(key).toLongLong();
}

QString Defaults::stringForKey(const QString& key) const
{
    return value(key).toString();
}

void Defaults::setValue(const QString& key, const QVariant& value)
{
    bool changed = false;
    {
        QMutexLocker lock(&mutex_);
        const auto stored = values_.constFind(key);
        // The notification goes out only for a new key or a different value; the file is written
        // either way.
        changed = stored == values_.cend() || *stored != value;
        values_.insert(key, value);
        writeLocked();
    }
    if (changed)
        postChange(key);
}

void Defaults::removeValue(const QString& key)
{
    {
        QMutexLocker lock(&mutex_);
        // Removing an absent key writes nothing and posts nothing.
        if (values_.remove(key) == 0)
            return;
        writeLocked();
    }
    postChange(key);
}

// Observers run after the lock is let go: they may read or change settings themselves.
void Defaults::postChange(const QString& key)
{
    NotificationCenter::defaultCenter().post(didChangeNotification, nullptr, {{QStringLiteral("key"), key}});
}

bool Defaults::synchronize()
{
    QMutexLocker lock(&mutex_);
    return writeLocked();
}

bool Defaults::writeLocked()
{
    // The settings folder may not exist before the first write; only the write's own failure is
    // logged.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (writePropertyList(path_, values_))
        return true;
    logLine("Could not write settings to %s", qPrintable(path_));
    return false;
}
