#include "UtilsImageLists.h"

#include "FileKinds.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace Utils {

namespace {

// File-manager order: case and accents are secondary, a run of digits compares by its value.
// The C locale collates by code point (so "élan" would follow "Zoo"); English stands in for it.
QCollator fileManagerCollator()
{
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

} // namespace

int determineFileType(const QString& path)
{
    if (QFileInfo(path).isDir() && !FileKinds::isFilePackage(path))
        return FileKindFolder;
    const QString type = FileKinds::preferredTypeForFileName(path);
    if (type == FileKinds::svgType || type == FileKinds::compressedSvgType || type == FileKinds::illustratorType
        || type == FileKinds::photoshopType)
        return FileKindOther;
    if (FileKinds::conformsToImage(type))
        return FileKindImage;
    if (FileKinds::conformsToText(type))
        return FileKindText;
    return FileKindOther;
}

QStringList getImagesOnlyFromArrPaths(const QStringList& paths)
{
    QStringList images;
    for (const QString& path : paths)
        if (determineFileType(path) == FileKindImage)
            images << path;
    return sortArrayInAlphabeticalOrderByFileName(images);
}

QStringList sortArrayInAlphabeticalOrderByFileName(const QStringList& paths)
{
    QStringList sorted = paths;
    const QCollator collator = fileManagerCollator();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return sorted;
}

} // namespace Utils
