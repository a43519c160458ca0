// The size preset file, which a user may edit by hand: any contents read as a list headed by
// "select size", and every entry gives a size without crashing.

#include "FuzzInput.h"
#include "SizePresets.h"

TAVRIK_FUZZ_START

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile::remove(FuzzInput::path("presets.plist.damaged"));
    const QStringList presets = SizePresets::readPresets(FuzzInput::write("presets.plist", data, size));
    if (presets.isEmpty() || presets.first() != SizePresets::selectSizeTitle)
        abort();
    for (const QString& preset : presets) {
        for (const auto missing : {SizePresets::MissingSide::ImageSide, SizePresets::MissingSide::KeepAspect}) {
            SizePresets::croFrSizeFromString_imgPixSize(preset, Size{1200, 900}, missing);
            SizePresets::croFrSizeFromString_imgPixSize(preset, Size{0, 0}, missing);
        }
        const QStringList sides = preset.split('x');
        SizePresets::resizeTarget(sides.value(0), sides.value(1));
    }
    return 0;
}
