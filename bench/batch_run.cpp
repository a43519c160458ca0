// Runs the batch engine the way the batch window does, for bench/batch.sh to time.
// Usage: batch_run resize INPUT_FOLDER OUTPUT_FOLDER WIDTH
//        batch_run merge INPUT_FOLDER OUTPUT.pdf

#include "BatchConvert.h"
#include "BatchResize.h"
#include "ImagingRuntime.h"
#include "ProcessHeap.h"

#include <QDir>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    shareHeapsAmongThreads();
    // Outside the bundle the resize workers are found by name: the ones built with this bench.
    setenv("TAVRIK_BATCH_WORKER", TAVRIK_BATCH_WORKER_PATH, 0);
    if (argc < 4 || (std::strcmp(argv[1], "resize") == 0 && argc != 5)) {
        std::fprintf(stderr, "usage: %s resize INPUT_FOLDER OUTPUT_FOLDER WIDTH | merge INPUT_FOLDER OUTPUT.pdf\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    startImagingRuntime(argv[0]);
    const QDir input(QString::fromUtf8(argv[2]));
    QStringList paths;
    for (const QString& name : input.entryList(QDir::Files, QDir::Name))
        paths << input.filePath(name);
    const QString output = QString::fromUtf8(argv[3]);
    if (std::strcmp(argv[1], "merge") == 0)
        return BatchConvert::merge(paths, output) ? 0 : 1;
    const BatchResize::Result result = BatchResize::run(paths, output, {QString::fromUtf8(argv[4]), {}, false, false});
    std::fprintf(stderr, "%lld written\n", static_cast<long long>(result.written.size()));
    return result.written.size() == paths.size() ? 0 : 1;
}
