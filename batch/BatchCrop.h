#pragma once
// Batch crop: the rectangle a frame size and an alignment cut out of an image, the images too
// small for the frame, and the run over a whole list into one folder. No widgets; every input
// comes in as values taken from the window beforehand.

#include "BatchSource.h"
#include "Geometry.h"

#include <QString>
#include <QStringList>

namespace BatchCrop {

// A side as typed: a number above 0, else 0, which stands for the image's own side.
long givenSide(const QString& text);
// The typed side as the sheets take it: empty where it stands for the image's own side.
QString givenSideText(const QString& text);

// The crop rectangle in pixels (origin bottom left, y up) of a frame of `frameSize` placed in an
// image of `imgSize` by a CropAlignment; an unknown alignment centres it.
Rect getImgRectForImgSize_cropFrameSize_alignment(Size imgSize, Size frameSize, int alignment);

struct Request {
    long width = 0;   // 0: the image's own width
    long height = 0;  // 0: the image's own height
    int alignment = 0;
};

// The frame a request asks of an image of the given pixel size.
Size frameFor(const Request& request, Size imgSize);

// The paths, in list order, of the images smaller than the frame. An image that cannot be
// measured is among them: it has no pixels to give.
QStringList tooSmallPaths(const QStringList& paths, const Request& request);

// The source cropped as asked, in its own file format where Tavrik writes it, else PNG, as a
// staged file in the folder; empty, with the reason in `failure`, when it cannot be read, is too
// small or cannot be written.
QString stageCropped(const BatchSource::Source& source, const QString& folder, const Request& request,
                     QString* failure = nullptr);

// Final paths written, in list order; "file name: reason" of each image not written added to
// `notWritten`.
QStringList run(const QStringList& paths, const QString& folder, const Request& request,
                QStringList* notWritten = nullptr);

} // namespace BatchCrop
