#pragma once
// What the editor writes: the output image (the edited image with the drawing over it), its
// encodings, and the writes of a save, a conversion, a PDF export and the share file. Each write
// answers a WriteResult that the caller hands to EditorSaveReport on the main thread.
//
// No widget and no setting is read here: the caller takes the canvas snapshot, the slider and
// the switches on the main thread and passes their values, so everything may run on a worker.

#include "AKPaintSnapshot.h"
#include "Image.h"
#include "SavePanel.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace EditorOutput {

inline const QString ImageSavedTitle = QStringLiteral("Image saved!");
inline const QString SavedAsPdfTitle = QStringLiteral("Saved as PDF!");

// The tags of the convert buttons.
enum ConvertTag : int { ConvertToPNG = 1, ConvertToJPEG = 2, ConvertToBMP = 3, ConvertToTIFF = 4, ConvertToPDF = 5 };

// The bitmap file type a convert tag writes; none for the PDF tag and unknown tags.
std::optional<unsigned> fileTypeForConvertTag(int tag);
// What the encoders get from the compression slider (0 to 100): 1 − slider / 100.
float compressionFactorForSlider(float sliderValue);

// The edited image with the drawing composited over it. The caller passes the canvas snapshot
// at the image's pixel size only when drawing mode is on and the canvas holds strokes, else an
// empty one; the edited image comes back as it is then, and also (logged) for a drawing of
// another size. The strokes are drawn and composited as the result is read, so an encoder
// streams the edited image through them; a failure there is the encoder's.
std::shared_ptr<Image> outputImage(const std::shared_ptr<Image>& edited, const AKPaintSnapshot& drawing);

// The bytes of a file of the type; empty when there is no image or it cannot be encoded. A lazy
// image is computed for this encoding alone and not kept in memory.
QByteArray encodeImage(const std::shared_ptr<Image>& img, unsigned fileType, float compressionFactor);

// How an image from the source is written "in its own format": the type (PNG where Tavrik cannot
// write the source's) and the file name, which is the source's own unless its extension would
// name another type.
struct OwnFormat {
    unsigned fileType = 0;
    QString fileName;
};
OwnFormat ownFormatOf(const QString& sourcePath);

// The save dialogue of a save in the source's own format: it offers the name the file will truly
// have (a source Tavrik cannot write in its own format is saved as PNG under a ".png" name), and
// its question to replace an animated GIF source says that the other frames are lost.
SavePanelSpec savePanelForSave(const QString& sourcePath);
inline const QString AnimationLostCaution =
    QStringLiteral("It is an animated GIF, and Tavrik saves its first frame alone: the other frames will be lost.");

// Where a write goes.
struct Destination {
    // A path the user picked in a save dialogue, which asked before replacing: a file there is
    // replaced whole.
    Destination(const QString& pickedPath) : path(pickedPath) {}
    // A file Tavrik names itself: it takes the first free name in the path's folder
    // ("IMG_0001 1.jpg" beside "IMG_0001.jpg") and never replaces a file.
    static Destination freeName(const QString& path);

    QString path;
    bool takesFreeName = false;
};

// Destinations in the Pictures output folder, each taking a free name there: the own-format name
// for a save, the source's name with the type's extension for a conversion, and with "pdf" for a
// PDF export.
Destination picturesDestinationForSave(const QString& sourcePath);
Destination picturesDestinationForConversion(const QString& sourcePath, unsigned fileType);
Destination picturesDestinationForPdf(const QString& sourcePath);

// `written` only when the whole file is in place at `path`, the name it truly has; `title` names
// it in the report. Otherwise `path` is the file asked for and `failure` says why nothing was
// written, with the folder.
struct WriteResult {
    bool written = false;
    QString path;
    QString title;
    QString failure;
};

// The bytes written to the destination, its folder created first. Empty bytes write nothing: no
// file is created or replaced.
WriteResult writeImageData(const QByteArray& data, const Destination& dest);

// The save button: the output image in the source's own format.
WriteResult saveInSourceFormat(const std::shared_ptr<Image>& output, const QString& sourcePath, const Destination& dest);

// A conversion of the output image to the file type with the factor. For a source whose extension
// is exactly "png", a PNG conversion is instead written at the zlib level of `pngRewriteFactor`
// (slider / 100).
WriteResult convertImage(const std::shared_ptr<Image>& output, const QString& sourcePath, unsigned fileType,
                         float compressionFactor, float pngRewriteFactor, const Destination& dest);

// A one-page PDF of the output image: a JPEG page for a JPEG source, a lossless one otherwise.
WriteResult exportImageAsPdf(const std::shared_ptr<Image>& output, const QString& sourcePath, const Destination& dest);

// The share file: the output image in the source's own format, in the work folder under its
// own-format name; an older share file there is removed first.
WriteResult writeShareFile(const std::shared_ptr<Image>& output, const QString& sourcePath);

} // namespace EditorOutput
