#pragma once
// File access checked as a user without privileges, for tests of permission failures. The
// superuser reads and writes whatever the permissions say; while an AsUnprivileged lives, the
// calling thread's file accesses are checked as "nobody"'s (its file-system user and group), so
// the failures happen under the superuser too. Only the calling thread is affected: work that
// must fail runs on it. Folders such work passes through are opened to everyone.

#include <QFile>
#include <QString>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

class AsUnprivileged {
public:
    AsUnprivileged()
    {
        if (::geteuid() != 0)
            return;
        ::setfsgid(nobody);
        ::setfsuid(nobody);
        active_ = true;
    }
    ~AsUnprivileged()
    {
        if (active_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    AsUnprivileged(const AsUnprivileged&) = delete;
    AsUnprivileged& operator=(const AsUnprivileged&) = delete;

private:
    static constexpr uid_t nobody = 65534;
    bool active_ = false;
};

// Lets anyone list the folder and add or remove items in it.
inline bool openToEveryone(const QString& folder)
{
    return ::chmod(QFile::encodeName(folder).constData(), 0777) == 0;
}
