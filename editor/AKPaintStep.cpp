/*
 * Converts a paint step to and from an array of twelve entries: points and backing size as "{a,
 * b}" strings with shortest round-tripping digits, and colour channels and brush values as plain
 * numbers.
 */
#include "AKPaintStep.h"

#include <QLocale>
#include <QStringList>

namespace {

// "{a, b}" with the shortest digits that read back as the same doubles.
QString pairString(double a, double b)
{
    constexpr int shortest = QLocale::FloatingPointShortest;
    // For example, a start of (0.25, -0.1) becomes "{0.25, -0.1}" and parses back to the same
    // doubles.
    return QStringLiteral("{%1, %2}").arg(QString::number(a, 'g', shortest), QString::number(b, 'g', shortest));
}

// Reads "{a, b}" leniently: a part that is no number reads as 0.
std::pair<double, double> pairFromString(QString text)
{
    // Braces are stripped and the rest split on commas; a missing second part is an empty string
    // and so reads as 0, e.g. "{3}" gives (3, 0).
    text.remove('{').remove('}');
    const QStringList parts = text.split(',');
    const double a = parts.value(0).trimmed().toDouble();
    const double b = parts.value(1).trimmed().toDouble();
    return {a, b};
}

Point pointFromString(const QString& text)
{
    const auto [x, y] = pairFromString(text);
    return {x, y};
}

Size sizeFromString(const QString& text)
{
    const auto [w, h] = pairFromString(text);
    return {w, h};
}

}  // namespace

AKPaintStep::AKPaintStep(ColorRGBA color, Point start, Point end, float pointSize, float hardness, bool eraser,
                         float alpha, float brushPixelStep, Size backingSize)
    : color(color), start(start), end(end), pointSize(pointSize), hardness(hardness), eraser(eraser), alpha(alpha),
      brushPixelStep(brushPixelStep), backingSize(backingSize)
{
}

std::optional<AKPaintStep> AKPaintStep::initWithData(const QVariantList& data)
{
    // Entries past the twelfth are ignored, and types are not checked: an entry of the wrong type
    // converts to 0 or false rather than failing.
    if (data.size() < dataCount)
        return std::nullopt;
    AKPaintStep step;
    step.start = pointFromString(data[0].toString());
    step.end = pointFromString(data[1].toString());
    step.color = {data[2].toFloat(), data[3].toFloat(), data[4].toFloat(), data[5].toFloat()};
    step.pointSize = data[6].toFloat();
    step.hardness = data[7].toFloat();
    step.eraser = data[8].toBool();
    step.alpha = data[9].toFloat();
    step.brushPixelStep = data[10].toFloat();
    step.backingSize = sizeFromString(data[11].toString());
    return step;
}

QVariantList AKPaintStep::data() const
{
    // This order must match the indices initWithData reads.
    return {pairString(start.x, start.y),
            pairString(end.x, end.y),
            color.red,
            color.green,
            color.blue,
            color.alpha,
            pointSize,
            hardness,
            eraser,
            alpha,
            brushPixelStep,
            pairString(backingSize.width, backingSize.height)};
}
