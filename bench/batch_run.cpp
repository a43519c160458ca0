// Runs the batch engine the way the batch window does, for the batch benches to time.
// Usage: batch_run resize INPUT_FOLDER OUTPUT_FOLDER WIDTH
//        batch_run convert INPUT_FOLDER OUTPUT_FOLDER TAG     (1 PNG, 2 JPEG, 3 BMP, 4 TIFF, 5 PDF each)
//        batch_run crop INPUT_FOLDER OUTPUT_FOLDER WIDTH HEIGHT
//        batch_run merge INPUT_FOLDER OUTPUT.pdf

#include "BatchConvert.h"
#include "BatchCrop.h"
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
    // Outside the bundle the batch workers are found by name: the ones built with this bench.
    setenv("TAVRIK_BATCH_WORKER", TAVRIK_BATCH_WORKER_PATH, 0);
    const auto is = [&](const char* operation, int arguments) { return std::strcmp(argv[1], operation) == 0 && argc == arguments; };
    if (argc < 2 || !(is("resize", 5) || is("convert", 5) || is("crop", 6) || is("merge", 4))) {
        std::fprintf(stderr,
                     "usage: %s resize INPUT_FOLDER OUTPUT_FOLDER WIDTH | convert INPUT_FOLDER OUTPUT_FOLDER TAG"
                     " | crop INPUT_FOLDER OUTPUT_FOLDER WIDTH HEIGHT | merge INPUT_FOLDER OUTPUT.pdf\n",
                     argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    startImagingRuntime(argv[0]);
    const QDir input(QString::fromUtf8(argv[2]));
    QStringList paths;
    for (const QString& name : input.entryList(QDir::Files, QDir::Name))
        paths << input.filePath(name);
    const QString output = QString::fromUtf8(argv[3]);
    if (is("merge", 4))
        return BatchConvert::merge(paths, output).written ? 0 : 1;
    BatchOutcome outcome;
    if (is("convert", 5))
        outcome = BatchConvert::run(paths, output, {std::atoi(argv[4]), 0});
    else if (is("crop", 6))
        outcome = BatchCrop::run(paths, output, {std::atol(argv[4]), std::atol(argv[5]), 0});
    else
        outcome = BatchResize::run(paths, output, {QString::fromUtf8(argv[4]), {}, false, false});
    std::fprintf(stderr, "%lld written\n", static_cast<long long>(outcome.written.size()));
    return outcome.written.size() == paths.size() ? 0 : 1;
}
