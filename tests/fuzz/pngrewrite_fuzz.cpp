// Rewriting a PNG at another zlib level: any source either gives a whole PNG or leaves the
// destination as it was.

#include "FuzzInput.h"
#include "UtilsPngRewrite.h"

#include <png.h>

TAVRIK_FUZZ_START

namespace {

const QByteArray previous = "the destination's earlier contents";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = FuzzInput::write("source.png", data, size);
    const QString destination = FuzzInput::path("destination.png");
    QFile old(destination);
    if (!old.open(QIODevice::WriteOnly | QIODevice::Truncate) || old.write(previous) != previous.size())
        abort();
    old.close();
    // The first byte picks the factor, so every level is tried.
    const float factor = size > 0 ? float(data[0]) / 200.0f - 0.1f : 0.5f;
    const bool rewritten = Utils::changePngCompression_destination_comprFactor(source, destination, factor);
    QFile result(destination);
    if (!result.open(QIODevice::ReadOnly))
        abort();
    const QByteArray written = result.readAll();
    if (!rewritten && written != previous)
        abort();
    if (rewritten && (written.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(written.constData()), 0, 8)))
        abort();
    if (QDir(FuzzInput::folder().path()).entryList(QDir::Files | QDir::Hidden).size() != 2)
        abort();  // a temporary file was left behind
    return 0;
}
