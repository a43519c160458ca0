#pragma once
// The user's size presets: strings of a width text and a height text joined by "x", kept in the
// preset file after the fixed heading "select size", so a pop-up filled from the file has the
// file's index for every entry. Reading a preset, adding and deleting one, and the size a resize
// asks for. No widget here: the editor, the batch window and the one-by-one sheet share it.

#include "Geometry.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace SizePresets {

inline const QString selectSizeTitle = QStringLiteral("select size");

// What a side the preset leaves out (empty, or reading as 0) becomes.
enum class MissingSide {
    ImageSide,   // the image's own side
    KeepAspect,  // the side that keeps the image's aspect with the given one
};

// The preset's size in pixels for an image of `imgPixSize` pixels. A string without "x" is a
// width with its height left out.
Size croFrSizeFromString_imgPixSize(const QString& preset, Size imgPixSize, MissingSide missing);

// `side` scaled as `value` is to `otherSide`, truncated; single precision, as the fields have
// always computed it (640 on 1000 × 800 keeps 512).
long proportionalSide(double side, double value, double otherSide);

// The preset string for two typed sides.
QString presetString(const QString& widthText, const QString& heightText);

// The file's entries, "select size" first. A file that is not such a list is moved aside (its
// name gets a ".damaged" suffix) so the presets in it are not lost, and the defaults come back.
QStringList readPresets(const QString& path);

enum class AddResult { Added, NoValue, AlreadyExists, NotWritten };
// Appends the preset of the two texts to the file; `list` receives the file's entries after the
// call, whatever the result.
AddResult addPreset(const QString& path, const QString& widthText, const QString& heightText, QStringList* list);

// Removes the entry equal to `title`, never the heading. The title, not a position, names it: a
// list another window changed meanwhile cannot lose the wrong preset. True when it was removed and
// the file written; `list` receives the file's entries after the call.
bool deletePreset(const QString& path, const QString& title, QStringList* list);

// The resize a pair of typed sides asks for, or nothing when either is empty or reads as 0.
std::optional<Size> resizeTarget(const QString& widthText, const QString& heightText);

} // namespace SizePresets
