#pragma once
// Batch resize: the sizes each image is scaled to, and the run over a whole list into one folder.
// No widgets; every input comes in as values taken from the window beforehand.

#include "BatchOutcome.h"
#include "BatchSource.h"
#include "Geometry.h"
#include "MadeImage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace BatchResize {

struct Request {
    QString widthText;   // as typed; empty, 0 or no number means "from the image's aspect"
    QString heightText;
    bool proportional = false;
    bool dontEnlarge = false;
};

struct Plan {
    bool skipped = false;       // would grow while enlarging is not allowed
    bool belowOnePixel = false; // an output asked for has a side under one pixel: it cannot be written
    std::vector<Size> outputs;  // whole pixels, in the order they are written
};

// What an image of the given pixel size becomes. With the proportional switch on and both sides
// given, the image is written twice: fitted to the width, then fitted to the height.
Plan planFor(const Request& request, Size imageSize);

// The source scaled to exactly width × height pixels in its own file format where Tavrik writes
// it, else PNG (upright, sRGB or grey, resolution kept); empty when it cannot be read or encoded,
// the encoder's reason then in `failure` where the encoder was at fault.
QByteArray resized(const BatchSource::Source& source, int width, int height, QString* failure = nullptr);

// What one image of a run becomes, made from the image's header, read already (nothing when it
// could not be).
MadeImage resizeImage(const QString& path, const std::optional<BatchSource::Source>& source, const Request& request);

struct Result : BatchOutcome {
    QStringList skippedNames;  // file names, in list order
};

Result run(const QStringList& paths, const QString& folder, const Request& request);

} // namespace BatchResize
