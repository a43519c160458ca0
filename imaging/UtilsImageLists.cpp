#include "UtilsImageLists.h"

#include "FileKinds.h"
#include "UtilsFolders.h"

#include <algorithm>

namespace Utils {

namespace {

// File-manager order: case ignored, and a run of digits compared by its value.
int compareLikeFileManager(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype startA = i;
            const qsizetype startB = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            QStringView digitsA = QStringView(a).sliced(startA, i - startA);
            QStringView digitsB = QStringView(b).sliced(startB, j - startB);
            while (digitsA.size() > 1 && digitsA.front() == u'0')
                digitsA = digitsA.sliced(1);
            while (digitsB.size() > 1 && digitsB.front() == u'0')
                digitsB = digitsB.sliced(1);
            if (digitsA.size() != digitsB.size())
                return digitsA.size() < digitsB.size() ? -1 : 1;
            if (const int order = digitsA.compare(digitsB))
                return order;
            continue;
        }
        const QChar foldedA = a[i].toCaseFolded();
        const QChar foldedB = b[j].toCaseFolded();
        if (foldedA != foldedB)
            return foldedA < foldedB ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

} // namespace

int determineFileType(const QString& path)
{
    if (isThisAFolderHere(path) && !FileKinds::isFilePackage(path))
        return FileKindFolder;
    const QString type = FileKinds::preferredTypeForFileName(path);
    if (type == FileKinds::svgType || type == FileKinds::illustratorType || type == FileKinds::photoshopType)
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
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return compareLikeFileManager(a, b) < 0; });
    return sorted;
}

} // namespace Utils
