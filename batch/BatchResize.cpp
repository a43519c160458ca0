#include "BatchResize.h"

#include "BatchEngine.h"
#include "BatchFiles.h"
#include "ImagingFailure.h"
#include "TextFieldValue.h"

#include <QFile>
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
    // A side below one pixel gives no image, which the run reports as not written.
    if (width >= 1 && height >= 1)
        plan.outputs.push_back({width, height});
    else
        plan.belowOnePixel = true;
}

// Lanczos on 16-bit pixels, which the thumbnail operation would bring to 8; translucent ones are
// scaled premultiplied, so the colour of transparent pixels does not bleed into their neighbours.
vips::VImage deepResized(const BatchSource::Source& source, int width, int height)
{
    const vips::VImage pixels = BatchSource::uprightPixels(source);
    const auto scaled = [&](const vips::VImage& in) {
        return in.resize(double(width) / pixels.width(), vips::VImage::option()
                                                              ->set("vscale", double(height) / pixels.height())
                                                              ->set("kernel", VIPS_KERNEL_LANCZOS3));
    };
    if (!pixels.has_alpha())
        return scaled(pixels);
    return scaled(pixels.premultiply()).unpremultiply().cast(VIPS_FORMAT_USHORT);
}

struct ItemResult {
    bool skipped = false;
    std::vector<BatchFiles::Staged> staged;
    QStringList failures;
};

} // namespace

Plan planFor(const Request& request, Size imageSize)
{
    Plan plan;
    const long w = givenSide(request.widthText);
    const long h = givenSide(request.heightText);
    const double W = imageSize.width;
    const double H = imageSize.height;
    // An unreadable image measures 0 × 0: it has no aspect to keep and nothing to scale.
    if (!(W >= 1) || !(H >= 1)) {
        plan.skipped = request.dontEnlarge && (w > 0 || h > 0);
        return plan;
    }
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

QString stageResized(const BatchSource::Source& source, const QString& folder, int width, int height,
                     QString* failure)
{
    const std::string operation = "Resizing " + source.path.toStdString();
    const QByteArray bytes = guardImaging(operation.c_str(), QByteArray(), [&] {
        if (source.header.format() == VIPS_FORMAT_USHORT)
            return BatchSource::encode(source, BatchSource::inSrgb(deepResized(source, width, height), source.nonSrgbProfile));
        // Shrinks while decoding where the format allows and turns the image upright, all in one
        // streaming pipeline. A truncated or damaged file fails instead of being written out with
        // grey or garbled rows. Colours are left as they are (a transform of an untagged image
        // shifts them), except CMYK, which the operation always brings to RGB and is asked to
        // bring to sRGB.
        const bool cmyk = source.header.interpretation() == VIPS_INTERPRETATION_CMYK;
        vips::VOption* options = vips::VImage::option()
                                     ->set("height", height)
                                     ->set("size", VIPS_SIZE_FORCE)
                                     ->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
        if (cmyk)
            options->set("export_profile", "srgb");
        const vips::VImage pixels =
            vips::VImage::thumbnail(QFile::encodeName(source.path).constData(), width, options);
        return BatchSource::encode(source, BatchSource::inSrgb(pixels, source.nonSrgbProfile && !cmyk));
    });
    if (bytes.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("cannot be read");
        return {};
    }
    const QString staged = BatchFiles::stageBytes(folder, bytes);
    if (staged.isEmpty() && failure)
        *failure = QStringLiteral("cannot be saved in the folder");
    return staged;
}

Result run(const QStringList& paths, const QString& folder, const Request& request)
{
    Result result;
    const std::function<ItemResult(int)> work = [&](int i) {
        const QString& path = paths[i];
        // The header is read once here and carried through the plan, the pixels and the name.
        const std::optional<BatchSource::Source> source = BatchSource::read(path);
        const Plan plan = planFor(request, source ? source->size : Size{});
        ItemResult item{plan.skipped, {}, {}};
        if (!source) {
            // Under "Do not enlarge" an unreadable image is among the skipped ones.
            if (!plan.skipped)
                item.failures << QStringLiteral("cannot be read");
            return item;
        }
        if (plan.belowOnePixel)
            item.failures << QStringLiteral("too small to be resized to under 1 px");
        const QFileInfo name(source->outputName);
        for (const Size size : plan.outputs) {
            QString failure;
            const QString staged = stageResized(*source, folder, int(size.width), int(size.height), &failure);
            if (staged.isEmpty())
                item.failures << failure;
            else
                item.staged.push_back({staged, name.completeBaseName(), name.suffix()});
        }
        return item;
    };
    const std::function<void(int, ItemResult&&)> commit = [&](int i, ItemResult&& item) {
        const QString name = QFileInfo(paths[i]).fileName();
        if (item.skipped)
            result.skippedNames << name;
        for (const QString& failure : item.failures)
            result.notWritten << name + QStringLiteral(": ") + failure;
        for (const BatchFiles::Staged& staged : item.staged)
            if (const QString written = BatchFiles::place(staged, folder); !written.isEmpty())
                result.written << written;
    };
    BatchEngine::forEachInOrder(int(paths.size()), BatchEngine::workerCount(), work, commit);
    return result;
}

} // namespace BatchResize
