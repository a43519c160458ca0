#pragma once
// The batch workers a program has started, found as the system lists them: a worker is started
// with its program's process number as its first argument.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

inline std::vector<pid_t> batchWorkersOf(qint64 program = ::getpid())
{
    std::vector<pid_t> workers;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + entry + "/cmdline");
        const QList<QByteArray> arguments = cmdline.open(QIODevice::ReadOnly) ? cmdline.readAll().split('\0') : QList<QByteArray>();
        if (arguments.size() >= 2 && arguments[1] == QByteArray::number(program))
            workers.push_back(pid_t(entry.toInt()));
    }
    return workers;
}

// Seconds of processor time the process has used.
inline double processorSeconds(pid_t pid)
{
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // User and system time are the 12th and 13th fields after the command's closing parenthesis.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) / double(::sysconf(_SC_CLK_TCK)) : 0;
}
