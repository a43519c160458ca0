#pragma once
// User defaults: one XML property list of the program's settings, shared by every thread.
// Keys are stored verbatim; an absent key is told apart from a stored NO.

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class Defaults {
public:
    // Posted on the default centre, on the changing thread, after a stored value changed; the
    // key is under "key" in its user info.
    static inline const QString didChangeNotification = QStringLiteral("DefaultsDidChange");

    explicit Defaults(QString path);

    // The program's settings in $XDG_CONFIG_HOME/<bundle id>.plist.
    static Defaults& standard();
    static QString standardPath();
    // Points the shared instance at the current environment's file again (tests change HOME).
    static void resetStandard();

    QVariant value(const QString& key) const;  // invalid when absent
    bool contains(const QString& key) const;
    bool boolForKey(const QString& key) const;  // absent reads as NO
    qint64 integerForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;

    // Each change is written to the file at once.
    void setValue(const QString& key, const QVariant& value);
    void setBool(const QString& key, bool value) { setValue(key, value); }
    void removeValue(const QString& key);

    // Writes the settings out; true when the file holds them.
    bool synchronize();

    QString path() const { return path_; }

private:
    bool writeLocked();
    static void postChange(const QString& key);

    const QString path_;
    mutable QMutex mutex_;
    QVariantMap values_;
};
