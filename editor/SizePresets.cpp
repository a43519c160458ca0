/*
 * Reads, extends and prunes the preset file, a property list that must hold only strings, with the
 * heading first. Each change rereads the file first, so it works on the file's current entries. It
 * then writes a new list and hands that list back only when the write succeeded. It also turns
 * preset strings and typed sides into pixel sizes, filling left-out sides from the image.
 */
#include "SizePresets.h"

#include "DamagedFile.h"
#include "Log.h"
#include "PropertyList.h"
#include "TextFieldValue.h"

#include <QDateTime>
#include <QFile>
#include <cmath>
#include <limits>

namespace SizePresets {

namespace {

bool isGiven(const QString& sideText)
{
    // A side counts as given only when its text is non-empty and reads as a non-zero number, so a
    // typed "0" is treated like a blank.
    return !sideText.isEmpty() && textFieldFloatValue(sideText) != 0;
}

// A list the pop-ups can index: strings only, the heading first.
std::optional<QStringList> presetList(const QVariant& root)
{
    if (root.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList list;
    for (const QVariant& entry : root.toList()) {
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        list << entry.toString();
    }
    // value(0) also covers an empty list, which has no heading and is rejected.
    if (list.value(0) != selectSizeTitle)
        return std::nullopt;
    return list;
}

bool writePresets(const QString& path, const QStringList& list)
{
    if (writePropertyList(path, QVariant(list)))
        return true;
    logLine("Error: could not write %s", qPrintable(path));
    return false;
}

} // namespace

long proportionalSide(double side, double value, double otherSide)
{
    // Worked: side 800, value 640, otherSide 1000 gives 800 × 0.64 = 512. An otherSide of 0 makes
    // the quotient infinite or NaN, which the check below turns into 0.
    const float scaled = float(side) * (float(value) / float(otherSide));
    // A side of 0 or an absurd typed value makes no number a long can hold: no side (0) rather than
    // an undefined conversion.
    if (!std::isfinite(scaled) || std::abs(scaled) >= float(std::numeric_limits<long>::max()))
        return 0;
    return long(scaled);
}

Size croFrSizeFromString_imgPixSize(const QString& preset, Size imgPixSize, MissingSide missing)
{
    // Only the first "x" splits: "640x" gives width "640" and an empty height.
    const int cut = preset.indexOf(QLatin1Char('x'));
    const QString widthText = cut < 0 ? preset : preset.left(cut);
    const QString heightText = cut < 0 ? QString() : preset.mid(cut + 1);
    // Trace with KeepAspect on 1000 × 800: for "640x", the width is 640 and the height is
    // proportionalSide(800, 640, 1000) = 512. For "x", neither side is given, so the result is
    // 1000 × 800.
    const bool keepAspect = missing == MissingSide::KeepAspect && (isGiven(widthText) || isGiven(heightText));
    // With both sides left out there is no side to keep the aspect with: the image's own size.
    double width = textFieldFloatValue(widthText);
    if (!isGiven(widthText))
        width = keepAspect ? proportionalSide(imgPixSize.width, textFieldFloatValue(heightText), imgPixSize.height)
                           : long(imgPixSize.width);
    double height = textFieldFloatValue(heightText);
    if (!isGiven(heightText))
        height = keepAspect ? proportionalSide(imgPixSize.height, width, imgPixSize.width) : long(imgPixSize.height);
    return {width, height};
}

QString presetString(const QString& widthText, const QString& heightText)
{
    return widthText + QLatin1Char('x') + heightText;
}

QStringList readPresets(const QString& path)
{
    const QStringList defaults{selectSizeTitle};
    // A missing file is not damaged: only the heading comes back and nothing is moved.
    if (!QFile::exists(path))
        return defaults;
    const std::optional<QVariant> root = readPropertyList(path);
    if (const std::optional<QStringList> list = root ? presetList(*root) : std::nullopt)
        return *list;
    // The defaults are returned in memory only; the file is not rewritten here.
    moveDamagedFileAside(path, "size presets");
    return defaults;
}

AddResult addPreset(const QString& path, const QString& widthText, const QString& heightText, QStringList* list)
{
    *list = readPresets(path);
    // Only two empty texts count as no value; "0x" or "x480" is stored as typed.
    if (widthText.isEmpty() && heightText.isEmpty())
        return AddResult::NoValue;
    const QString preset = presetString(widthText, heightText);
    // Duplicates are compared as exact strings.
    if (list->contains(preset))
        return AddResult::AlreadyExists;
    QStringList added = *list;
    added << preset;
    if (!writePresets(path, added))
        return AddResult::NotWritten;
    *list = added;
    return AddResult::Added;
}

bool deletePreset(const QString& path, const QString& title, QStringList* list)
{
    *list = readPresets(path);
    // The search starts at 1, so a title equal to the heading is never removed and returns false.
    const int index = list->indexOf(title, 1);
    if (index < 1)
        return false;
    QStringList remaining = *list;
    remaining.removeAt(index);
    if (!writePresets(path, remaining))
        return false;
    *list = remaining;
    return true;
}

std::optional<Size> resizeTarget(const QString& widthText, const QString& heightText)
{
    if (!isGiven(widthText) || !isGiven(heightText))
        return std::nullopt;
    return Size{textFieldFloatValue(widthText), textFieldFloatValue(heightText)};
}

} // namespace SizePresets
