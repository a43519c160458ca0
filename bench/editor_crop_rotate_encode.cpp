// Opens a photo, crops it to its centred half (half its width and half its height), turns it a
// quarter clockwise and writes it as JPEG at quality 80, through the editor's image core.
// Usage: editor_crop_rotate_encode INPUT OUTPUT.jpg

#include "BitmapEncoding.h"
#include "EditorOutput.h"
#include "EditorTransforms.h"
#include "ImagingRuntime.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    startImagingRuntime(argv[0]);
    // One image at a time, each edit replacing it, as the editor holds it.
    std::shared_ptr<Image> edited = Image::fromFile(QString::fromUtf8(argv[1]));
    if (!edited)
        return 1;
    const Size points = edited->size();
    const Rect centredHalf{points.width / 4, points.height / 4, points.width / 2, points.height / 2};
    edited = EditorTransforms::cropImage_toRect(edited, centredHalf);
    edited = EditorTransforms::rotateImg_by90degreesClockwise(edited, true);
    const QByteArray bytes = EditorOutput::encodeImage(edited, BitmapFileType::JPEG, 0.8f);
    return EditorOutput::writeImageData(bytes, QString::fromUtf8(argv[2])).written ? 0 : 1;
}
