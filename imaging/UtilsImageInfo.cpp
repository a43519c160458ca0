/*
 * Answers questions about image size and screen scale, and guesses the extension of what a drag
 * carries. Sizes come from probeImageSize; a file it cannot probe gives a zero size rather than an
 * error. For the pasteboard, the first type it offers is turned into text, and that text is read
 * as a property list.
 */
#include "UtilsImageInfo.h"

#include "Log.h"
#include "Pasteboard.h"
#include "PropertyList.h"
#include "Screen.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace Utils {

namespace {

const QString widthKey = QStringLiteral("kImgWidth");
const QString heightKey = QStringLiteral("kImgHeight");

// How a float prints as a number's string: whole pixel counts without a fraction.
QString numberString(float value)
{
    // 'g' with 10 significant digits prints 1920 as "1920" and 0.5 as "0.5".
    return QString::number(double(value), 'g', 10);
}

// What the drag carries as text for one of its types.
QString stringForType(const Pasteboard& pasteboard, PasteboardType type)
{
    switch (type) {
    case PasteboardType::FileNames: {
        QVariantList paths;
        for (const QString& path : pasteboard.fileNames())
            paths << path;
        // File names travel as an XML property list of paths, the form that
        // imgExtensionFromPasteboard parses.
        return QString::fromUtf8(propertyListXml(paths));
    }
    case PasteboardType::URL:
        return pasteboard.urls().isEmpty() ? QString() : pasteboard.urls().first().toString();
    case PasteboardType::String:
        return pasteboard.string();
    case PasteboardType::TIFF:
    case PasteboardType::FilePromise:
        // Image data and promises give no text, which sends the caller to the URL's suffix.
        return {};
    }
    return {};
}

} // namespace

Size pixelSizeForImg(const std::shared_ptr<Image>& img)
{
    return img ? img->pixelSize() : Size{};
}

Size getImageDimensionsAtPathInSize(const QString& path)
{
    // The header tells the upright pixel size of the first image; no need to decode the pixels.
    return probeImageSize(path).value_or(Size{});
}

QVariantMap getImageDimensionsAtPath(const QString& path)
{
    const Size size = getImageDimensionsAtPathInSize(path);
    return {{widthKey, float(size.width)}, {heightKey, float(size.height)}};
}

QString getImageDimensionsAsStringImgPath(const QString& path)
{
    const QVariantMap size = getImageDimensionsAtPath(path);
    // A 1920×1080 image gives "1920x1080"; one that cannot be probed gives "0x0".
    return QStringLiteral("%1x%2").arg(numberString(size.value(widthKey).toFloat()),
                                       numberString(size.value(heightKey).toFloat()));
}

Size imgDimenssionsWithImageIOFromPath(const QString& path)
{
    const std::optional<Size> size = probeImageSize(path);
    if (!size)
        logLine("Error loading image");
    return size.value_or(Size{});
}

double dpiForWindow(const QWidget* window)
{
    return Screen::resolutionForWindow(window);
}

double getDisplScale()
{
    return Screen::mainScreenScale();
}

Size convertPixelSizeToPointSize(Size pixelSize)
{
    const double scale = getDisplScale();
    // At a scale of 2, 1920×1080 pixels become 960×540 points.
    return {pixelSize.width / scale, pixelSize.height / scale};
}

QString imgExtensionFromPasteboard(const Pasteboard& pasteboard)
{
    const std::optional<PasteboardType> type = pasteboard.availableTypeFromArray(pasteboard.types());
    const QString text = type ? stringForType(pasteboard, *type) : QString();
    if (text.isEmpty()) {
        const QString extension =
            pasteboard.urls().isEmpty() ? QString() : QFileInfo(pasteboard.urls().first().path()).suffix();
        return extension.isEmpty() ? QStringLiteral("png") : extension;
    }
    // Text that is not a property list, such as a URL, gives no entries and ends in png with a
    // logged error.
    const std::optional<QVariant> list = parsePropertyList(text.toUtf8());
    const QVariantList entries = list && list->typeId() == QMetaType::QVariantList ? list->toList() : QVariantList();
    if (entries.isEmpty()) {
        logLine("error image type> %s", "the dragged text is not a list of files or file types");
        return QStringLiteral("png");
    }
    // An existing path gives its file's suffix; any other entry is taken as a file type and
    // returned as it is.
    const QString first = entries.first().toString();
    // A promise lists file types, not paths.
    return QFileInfo::exists(first) ? QFileInfo(first).suffix() : first;
}

} // namespace Utils
