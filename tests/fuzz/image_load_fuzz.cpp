// Any bytes dropped on Tavrik as an image file: the load, the decode of its pixels, the screen
// picture scaled while decoding, a batch resize and a one-page PDF never crash. A loaded image has
// the size its header promised; what the other readers give is whole and of the size asked, or
// nothing, with nothing left behind.

#include "OutputPlacing.h"
#include "BatchResize.h"
#include "FuzzInput.h"
#include "Image.h"
#include "ImagePicture.h"
#include "PdfExport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

TAVRIK_FUZZ_START

namespace {

// Decoding near the program's pixel limit takes seconds per input; the fuzzer learns more from
// many small images, and the limit itself is exercised by fromFile refusing the header.
constexpr double kLargestDecodedHere = 4'000'000;

// Every file in the run's folder, so a reader can be shown to leave nothing but its output.
QStringList filesNow()
{
    QStringList files;
    QDirIterator it(FuzzInput::folder().path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QFileInfo(it.next()).canonicalFilePath();
    files.sort();
    return files;
}

void expectAddedOnly(QStringList before, const QString& output)
{
    if (!output.isEmpty())
        before << QFileInfo(output).canonicalFilePath();
    before.sort();
    if (filesNow() != before)
        abort();
}

// The full-size pixels, unless the pixel data is damaged.
void decode(const Image& image)
{
    try {
        const vips::VImage& decoded = image.firstBitmap()->pixels();
        if (decoded.width() != int(image.pixelSize().width) || decoded.height() != int(image.pixelSize().height)
            || decoded.bands() < 3)
            abort();
    } catch (const vips::VError&) {
        // Damaged pixel data: the caller's message, not a crash.
        vips_error_clear();
    }
}

// A window's picture of an image bigger than it shows, made while the file is decoded at a
// reduced size: its longer side is the one asked for, or there is no picture.
void screenPicture(const Image& image, int shrink)
{
    const Size pixels = image.pixelSize();
    const int longest = int(std::max(pixels.width, pixels.height));
    if (longest < 2)
        return;
    const int side = std::max(1, longest / shrink);
    const QImage picture = screenPictureOf(image, side);
    if (!picture.isNull() && (std::max(picture.width(), picture.height()) != side || std::min(picture.width(), picture.height()) < 1))
        abort();
}

// A batch resize stages a whole file of exactly the size asked, decodable again, or nothing.
void batchResize(const QString& input, Size pixels, int shrink)
{
    const QString folder = FuzzInput::path("resized");
    QDir().mkpath(folder);
    const int width = std::max(1, int(pixels.width) / shrink);
    const int height = std::max(1, int(pixels.height) / shrink);
    const QStringList before = filesNow();
    const std::optional<BatchSource::Source> source = BatchSource::read(input);
    const QString staged = source ? OutputPlacing::stageBytes(folder, BatchResize::resized(*source, width, height)) : QString();
    // A file staged without a name adds none to the folder.
    expectAddedOnly(before, staged.startsWith("/proc/self/fd/") ? QString() : staged);
    if (staged.isEmpty())
        return;
    const std::shared_ptr<Image> output = Image::fromFile(staged);
    if (!output || output->pixelSize() != Size{double(width), double(height)})
        abort();
    try {
        output->firstBitmap()->pixels();
    } catch (const vips::VError&) {
        abort();
    }
    OutputPlacing::discard(staged);
}

// A PDF of the file, which as a .jpg or .png (named by its first bytes) may have its bytes
// carried unchanged: written whole with its one page, or not at all.
void pdf(const uint8_t* data, size_t size)
{
    const bool png = size >= 4 && std::equal(data, data + 4, "\x89PNG");
    const QString page = FuzzInput::write(png ? "page.png" : "page.jpg", data, size);
    const QString destination = FuzzInput::path("page.pdf");
    const QStringList before = filesNow();
    const bool written = PdfExport::doExportAsPDF_toDestPath(page, destination);
    expectAddedOnly(before, written ? destination : QString());
    if (!written)
        return;
    QFile file(destination);
    if (!file.open(QIODevice::ReadOnly))
        abort();
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF")
        || !QRegularExpression("/Count 1\\D").match(QString::fromLatin1(bytes)).hasMatch())
        abort();
    file.remove();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = FuzzInput::write("input", data, size);
    const std::shared_ptr<Image> image = Image::fromFile(input);
    if (!image)
        return 0;
    const Size pixels = image->pixelSize();
    if (!isWithinPixelLimit(pixels.width, pixels.height) || pixels.width < 1 || pixels.height < 1)
        abort();
    if (pixels.width * pixels.height > kLargestDecodedHere)
        return 0;
    // Varies how far the reduced-size decoders shrink.
    const int shrink = 2 + int(size % 7);
    // First: once the full-size pixels are decoded, the picture is scaled from them instead.
    screenPicture(*image, shrink);
    decode(*image);
    batchResize(input, pixels, shrink);
    pdf(data, size);
    return 0;
}
