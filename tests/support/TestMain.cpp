// The entry point of every test program: a temporary home first, then the application object
// (widget tests need it) and the pixel library.

#include "ImagingRuntime.h"
#include "TestHome.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    TestHome home;
    QApplication app(argc, argv);
    // Named as the program's own main names it: the platform layer reads its names from here.
    app.setApplicationName("Tavrik");
    QGuiApplication::setDesktopFileName(TAVRIK_APP_ID);
    app.setQuitOnLastWindowClosed(false);
    startImagingRuntime(argv[0]);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
