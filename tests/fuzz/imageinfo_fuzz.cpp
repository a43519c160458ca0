// The file type Tavrik writes back in, read from a file's first byte, its data and its extension:
// any bytes name one of the types it can write.

#include "FuzzInput.h"
#include "UtilsImageInfo.h"

#include <QFileInfo>
#include <QRegularExpression>

TAVRIK_FUZZ_START

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    const unsigned fromData = Utils::getImageFileTypeFromData(bytes);
    // The first line of the input doubles as an extension, so odd extensions are tried too.
    const QString extension = QString::fromUtf8(bytes.left(bytes.indexOf('\n') < 0 ? 8 : bytes.indexOf('\n')));
    const unsigned fromExtension = Utils::getImageFileTypeFromExtension(extension);
    // The file itself gets a name the file system takes.
    const QString name = "input." + QString(extension).remove(QRegularExpression("[^A-Za-z0-9]")).left(16);
    const unsigned fromPath = Utils::getImageFileTypeFromPath(FuzzInput::write(name, data, size));
    QFile::remove(FuzzInput::path(name));
    for (const unsigned type : {fromData, fromExtension, fromPath})
        if (Utils::getImageExtensionString(type).isEmpty())
            abort();
    // A file's first byte decides where it is a signature; otherwise its name's extension does.
    const bool signature = !bytes.isEmpty() && (fromData != BitmapFileType::PNG || quint8(bytes[0]) == 0x89);
    if (fromPath != (signature ? fromData : Utils::getImageFileTypeFromExtension(QFileInfo(name).suffix())))
        abort();
    return 0;
}
