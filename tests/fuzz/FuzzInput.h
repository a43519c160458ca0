#pragma once
// What every fuzz target shares: the pixel library started once, the log kept quiet (a reader
// logging every rejected input would drown the run), and the input written to a file of the
// process's own, since the readers under test take paths.

#include "ImagingRuntime.h"
#include "Log.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <vips/vips8>

namespace FuzzInput {

inline const QTemporaryDir& folder();

inline void start(char* argv0)
{
    // Settings, presets and the work folder live in the run's own folder, never the user's.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, folder().path().toUtf8());
    startImagingRuntime(argv0);
    // One decoding thread keeps a crash's stack in the target's own call.
    vips_concurrency_set(1);
    setLogSink([](const std::string&) {});
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A folder removed when the process ends normally.
inline const QTemporaryDir& folder()
{
    static const QTemporaryDir dir(QDir::tempPath() + "/tavrik-fuzz-XXXXXX");
    return dir;
}

inline QString path(const QString& name)
{
    return folder().filePath(name);
}

// The input as the named file in the process's folder; its path.
inline QString write(const QString& name, const uint8_t* data, size_t size)
{
    const QString file = path(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes(data, size)) != qint64(size))
        abort();
    return file;
}

} // namespace FuzzInput

// Each target's process-wide start.
#define TAVRIK_FUZZ_START                                                                                            \
    extern "C" int LLVMFuzzerInitialize(int*, char*** argv)                                                          \
    {                                                                                                                \
        FuzzInput::start((*argv)[0]);                                                                                \
        return 0;                                                                                                    \
    }
