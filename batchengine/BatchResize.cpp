#include "BatchResize.h"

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

QByteArray resized(const BatchSource::Source& source, int width, int height, QString* failure)
{
    const std::string operation = "Resizing " + source.path.toStdString();
    return guardImaging(operation.c_str(), QByteArray(), [&] {
        if (source.header.format() == VIPS_FORMAT_USHORT)
            return BatchSource::encode(source, BatchSource::inSrgb(deepResized(source, width, height), source.nonSrgbProfile),
                                       failure);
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
        // From an opened file the operation hands its loader only the options in its string.
        const vips::VImage pixels =
            source.file ? vips::VImage::thumbnail_source(*source.file, width, options->set("option_string", "fail_on=truncated"))
                        : vips::VImage::thumbnail(QFile::encodeName(source.path).constData(), width, options);
        return BatchSource::encode(source, BatchSource::inSrgb(pixels, source.nonSrgbProfile && !cmyk), failure);
    });
}

MadeImage resizeImage(const QString& path, const std::optional<BatchSource::Source>& source, const Request& request)
{
    const Plan plan = planFor(request, source ? source->size : Size{});
    MadeImage image;
    image.skipped = plan.skipped;
    if (!source) {
        image.notPlanned << FailureReason::forSource(path);
        return image;
    }
    if (plan.belowOnePixel)
        image.notPlanned << QStringLiteral("resized, it would be under 1 px on a side");
    const QFileInfo name(source->outputName);
    image.baseName = name.completeBaseName();
    image.extension = name.suffix();
    for (const Size output : plan.outputs) {
        MadeImage::Output made;
        made.bytes = resized(*source, int(output.width), int(output.height), &made.failure);
        image.outputs.push_back(made);
    }
    return image;
}

} // namespace BatchResize
