// Runs one of Tavrik's writing operations over and over through the real code, until it is
// killed: the interruption test kills it at chosen moments and inspects what is left.
//
//   interrupt_driver convert <folder> <image>...   batch convert to JPEG, TIFF and PNG in turn
//   interrupt_driver resize <folder> <image>...    batch resize to 1200 px wide, in worker processes
//   interrupt_driver merge <pdf> <image>...        batch merge into one PDF, replacing it
//   interrupt_driver editor <folder> <image>       editor save, PNG conversion and PDF export
//   interrupt_driver move <folder> <file>          batch rename moving a fresh copy of the file
//
// "ready" goes to standard output once the program is started, each finished round after it.

#include "BatchConvert.h"
#include "BatchRename.h"
#include "BatchResize.h"
#include "BitmapEncoding.h"
#include "EditorOutput.h"
#include "Image.h"
#include "ImagingRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

void round(const QString& operation, const QString& target, const QStringList& images, int count)
{
    if (operation == "convert") {
        const int tags[] = {2, 4, 1};
        BatchConvert::run(images, target, {tags[count % 3], 40});
    } else if (operation == "resize") {
        BatchResize::run(images, target, {"1200", "", false, false});
    } else if (operation == "merge") {
        BatchConvert::merge(images, target);
    } else if (operation == "move") {
        const QString file = images.first();
        const QString moving = QFileInfo(file).dir().filePath(QString("moving %1.bin").arg(count));
        QFile::copy(file, moving);
        BatchRename::run({moving}, target, {"", "", "", true});
    } else if (operation == "editor") {
        const QString image = images.first();
        const QString name = QFileInfo(image).completeBaseName();
        const std::shared_ptr<Image> output = Image::fromFile(image);
        EditorOutput::saveInSourceFormat(output, image, QDir(target).filePath(QFileInfo(image).fileName()));
        EditorOutput::convertImage(output, image, BitmapFileType::PNG, 0.5f, 0.5f, QDir(target).filePath(name + ".png"));
        EditorOutput::exportImageAsPdf(output, image, QDir(target).filePath(name + ".pdf"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(TAVRIK_APP_ID);
    startImagingRuntime(argv[0]);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4)
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    for (int count = 0;; ++count) {
        round(arguments[1], arguments[2], arguments.mid(3), count);
        std::printf("round %d\n", count);
        std::fflush(stdout);
    }
}
