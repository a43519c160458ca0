// Settings and preset files are property lists that may be damaged or edited by hand: any
// document parses to a value or to nothing, a parsed value nests no deeper than the bound and
// writes back as a document that parses again, and the settings read from any file answer every
// kind of question.

#include "Defaults.h"
#include "FuzzInput.h"
#include "PropertyList.h"

#include <algorithm>

TAVRIK_FUZZ_START

namespace {

int nesting(const QVariant& value)
{
    int deepest = 0;
    if (value.typeId() == QMetaType::QVariantList)
        for (const QVariant& item : value.toList())
            deepest = std::max(deepest, nesting(item));
    else if (value.typeId() == QMetaType::QVariantMap)
        for (const QVariant& item : value.toMap())
            deepest = std::max(deepest, nesting(item));
    else
        return 0;
    return deepest + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QVariant> parsed = parsePropertyList(FuzzInput::bytes(data, size));
    if (parsed && (nesting(*parsed) > maxPropertyListDepth || !parsePropertyList(propertyListXml(*parsed))))
        abort();

    // A file that does not read is moved aside; the one kept from the last run goes first.
    QFile::remove(FuzzInput::path("settings.plist.damaged"));
    Defaults defaults(FuzzInput::write("settings.plist", data, size));
    for (const QString& key : {"resizeSaveToPictures", "dontEnlarge", "sizePreset", ""}) {
        defaults.value(key);
        defaults.boolForKey(key);
        defaults.integerForKey(key);
        defaults.stringForKey(key);
    }
    return 0;
}
