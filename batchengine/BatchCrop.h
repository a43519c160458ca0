#pragma once
// Batch crop: the rectangle a frame size and an alignment cut out of an image, the images too
// small for the frame, and the run over a whole list into one folder. No widgets; every input
// comes in as values taken from the window beforehand.

#include "BatchOutcome.h"
#include "BatchSource.h"
#include "Geometry.h"
#include "MadeImage.h"

#include <QString>
#include <QStringList>
#include <optional>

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

// The paths, in list order, of the images smaller than the frame, measured in the batch workers
// under a run's deadlines (so this waits for them: never call it on the window's thread). An
// image that cannot be measured in time is not among them.
QStringList tooSmallPaths(const QStringList& paths, const Request& request);

// What one image of a run becomes: the source cropped as asked, in its own file format where
// Tavrik writes it, else PNG; no bytes when it is too small or cannot be read or encoded (why in
// the output's `failure` when it is too small or the encoder failed). From the image's header,
// read already (nothing when it could not be).
MadeImage cropImage(const QString& path, const std::optional<BatchSource::Source>& source, const Request& request);

// Final paths written, in list order, and the images not written.
BatchOutcome run(const QStringList& paths, const QString& folder, const Request& request);

} // namespace BatchCrop
