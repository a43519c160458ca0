// Tavrik's quitting, with a batch resize under way: the application object, the delegate and the
// termination signals wired as the program wires them, and the batch window resizing the images
// into the Pictures folder as if its button had been pressed. The quitting test sends a signal
// while the run is under way and looks at what was written.
//
//   quitting_app <width> <image>...
//
// "ready" goes to standard output once the run has started.

#include "AppDelegate.h"
#include "ITSwitch.h"
#include "ImagingRuntime.h"
#include "MultiResizeConvrtWC.h"
#include "TerminationSignals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3)
        return 2;
    startImagingRuntime(argv[0]);
    quitOnTerminationSignals();
    AppDelegate delegate;
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    MultiResizeConvrtWC window;
    window.setImgsToResConvrt(arguments.mid(2));
    window.saveImgsToPicsSwitch()->setOn_animated(true, false);
    window.widthTextField()->setText(arguments[1]);
    window.resizeDoneBtn()->click();
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
