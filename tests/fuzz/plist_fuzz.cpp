// Settings and preset files are property lists that may be damaged or edited by hand: any
// document parses to a value or to nothing, a parsed value writes back as a document that parses
// again, and the settings read from any file answer every kind of question.

#include "Defaults.h"
#include "FuzzInput.h"
#include "PropertyList.h"

TAVRIK_FUZZ_START

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QVariant> parsed = parsePropertyList(FuzzInput::bytes(data, size));
    if (parsed && !parsePropertyList(propertyListXml(*parsed)))
        abort();

    Defaults defaults(FuzzInput::write("settings.plist", data, size));
    for (const QString& key : {"resizeSaveToPictures", "dontEnlarge", "sizePreset", ""}) {
        defaults.value(key);
        defaults.boolForKey(key);
        defaults.integerForKey(key);
        defaults.stringForKey(key);
    }
    return 0;
}
