// Writes one PDF of the given images, the way the batch window's PDF merge does.
// Usage: pixels_pdf OUTPUT.pdf INPUT...

#include "ImagingRuntime.h"
#include "PdfExport.h"

#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.pdf INPUT...\n", argv[0]);
        return 2;
    }
    startImagingRuntime(argv[0]);
    QStringList inputs;
    for (int i = 2; i < argc; ++i)
        inputs << QString::fromUtf8(argv[i]);
    return PdfExport::doExportAsPDFarr_toDestPath(inputs, QString::fromUtf8(argv[1])) ? 0 : 1;
}
