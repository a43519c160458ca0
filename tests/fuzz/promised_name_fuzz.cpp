// The file name a drag source promises over Direct Save comes from another program: whatever it
// sends, the name Tavrik asks it to write stays one component inside the drop's folder.

#include "DirectSave.h"
#include "FuzzInput.h"

#include <QDir>
#include <QFileInfo>

TAVRIK_FUZZ_START

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = DirectSave::safeName(FuzzInput::bytes(data, size));
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/'))
        abort();
    const QString folder = "/drop/folder";
    if (QFileInfo(QDir::cleanPath(folder + "/" + name)).path() != folder)
        abort();
    return 0;
}
