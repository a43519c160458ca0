#include "BatchResize.h"

#include "BatchEngine.h"
#include "BatchFiles.h"
#include "BitmapEncoding.h"
#include "Image.h"
#include "ImagingFailure.h"
#include "TextFieldValue.h"
#include "UtilsImageInfo.h"

#include <QFileInfo>

namespace BatchResize {

namespace {

// A side counts as given when it reads as a number above 0, as in the size presets.
long givenSide(const QString& text)
{
    const long value = textFieldIntegerValue(text);
    return value > 0 ? value : 0;
}

// a ÷ A then × B, each step in single precision.
float scaled(long a, double from, double to)
{
    const float ratio = float(a) / float(from);
    return ratio * float(to);
}

void addOutput(Plan& plan, double width, double height)
{
    // A side below one pixel gives no image.
    if (width >= 1 && height >= 1)
        plan.outputs.push_back({width, height});
}

struct ItemResult {
    bool skipped = false;
    bool unreadable = false;
    std::vector<BatchFiles::Staged> staged;
    QStringList failures;  // why each staged output has no path
};

} // namespace

Plan planFor(const Request& request, Size imageSize)
{
    Plan plan;
    const long w = givenSide(request.widthText);
    const long h = givenSide(request.heightText);
    const double W = imageSize.width;
    const double H = imageSize.height;
    // An unreadable image measures 0 × 0: it has no aspect to keep and nothing to scale. It is
    // reported as unreadable, never as an image that was not enlarged.
    if (!(W >= 1) || !(H >= 1))
        return plan;
    if (!request.proportional) {
        const long height = h > 0 ? h : long(scaled(w, W, H));
        const long width = w > 0 ? w : long(scaled(height, H, W));
        if (request.dontEnlarge && (width > W || height > H))
            plan.skipped = true;
        else
            addOutput(plan, double(width), double(height));
        return plan;
    }
    if (w > 0) {
        const float height = scaled(w, W, H);
        if (request.dontEnlarge && (height > H || w > W))
            plan.skipped = true;
        else
            addOutput(plan, double(w), double(long(height)));
    }
    if (h > 0) {
        const float width = scaled(h, H, W);
        if (request.dontEnlarge && (width > W || h > H))
            plan.skipped = true;
        else
            addOutput(plan, double(long(width)), double(h));
    }
    return plan;
}

QString stageResized(const QString& source, const QString& folder, int width, int height, QString* failure)
{
    const std::string operation = "Resizing " + source.toStdString();
    return guardImaging(operation.c_str(), QString(), [&] {
        const QByteArray file = QFile::encodeName(source);
        const vips::VImage header =
            vips::VImage::new_from_file(file.constData(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        refuseOversized(header);
        const double dpi = resolutionOf(header);
        // Shrinks while decoding where the format allows, turns the image upright and brings an
        // embedded colour profile to sRGB, all in one streaming pipeline. A truncated or damaged
        // file fails instead of being written out with grey or garbled rows.
        vips::VImage pixels = vips::VImage::thumbnail(file.constData(), width,
                                                      vips::VImage::option()
                                                          ->set("height", height)
                                                          ->set("size", VIPS_SIZE_FORCE)
                                                          ->set("export_profile", "srgb")
                                                          ->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
        if (pixels.interpretation() != VIPS_INTERPRETATION_sRGB)
            pixels = pixels.colourspace(VIPS_INTERPRETATION_sRGB);
        if (pixels.format() != VIPS_FORMAT_UCHAR)
            pixels = pixels.cast(VIPS_FORMAT_UCHAR);
        Bitmap bitmap(pixels, {width * 72.0 / dpi, height * 72.0 / dpi});
        bitmap.setOpaque(pixels.bands() == 3);
        return BatchFiles::stageBytes(folder, encodeBitmap(bitmap, Utils::getImageFileTypeFromPath(source), 1.0f), failure);
    });
}

Result run(const QStringList& paths, const QString& folder, const Request& request)
{
    Result result;
    const std::function<ItemResult(int)> work = [&](int i) {
        const QString path = paths[i];
        const Size size = Utils::getImageDimensionsAtPathInSize(path);
        const Plan plan = planFor(request, size);
        ItemResult item{plan.skipped, size.width < 1 || size.height < 1, {}, {}};
        const QFileInfo info(path);
        for (const Size output : plan.outputs) {
            QString failure;
            item.staged.push_back({stageResized(path, folder, int(output.width), int(output.height), &failure),
                                   info.completeBaseName(), info.suffix()});
            item.failures << failure;
        }
        return item;
    };
    const std::function<void(int, ItemResult&&)> commit = [&](int i, ItemResult&& item) {
        if (item.skipped)
            result.skippedNames << QFileInfo(paths[i]).fileName();
        if (item.unreadable)
            result.failures << BatchFailure{paths[i], BatchReason::forSource(paths[i])};
        for (size_t k = 0; k < item.staged.size(); ++k) {
            QString failure = item.failures[qsizetype(k)];
            const QString written =
                item.staged[k].path.isEmpty() ? QString() : BatchFiles::place(item.staged[k], folder, &failure);
            if (!written.isEmpty())
                result.written << written;
            else
                result.failures << BatchFailure{paths[i], BatchReason::orForSource(failure, paths[i])};
        }
    };
    BatchEngine::forEachInOrder(int(paths.size()), BatchEngine::workerCount(), work, commit);
    return result;
}

} // namespace BatchResize
