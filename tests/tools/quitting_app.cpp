// Tavrik's quitting, with a batch run under way: the application object, the delegate and the
// termination signals wired as the program wires them, and the batch window resizing the images
// to the width, or converting them to PNG, into the Pictures folder as if its button had been
// pressed. The quitting test sends a signal while the run is under way and looks at what was
// written. QUITTING_APP_PATIENCE_MS, when set, is how long the batch workers are given for each
// image.
//
//   quitting_app <width | "png"> <image>...
//
// "ready" goes to standard output once the run has started.

#include "AppDelegate.h"
#include "BatchWorkers.h"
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
    if (const int patience = qEnvironmentVariableIntValue("QUITTING_APP_PATIENCE_MS"); patience > 0)
        WorkerPatience::setForRuns({std::chrono::milliseconds(patience), std::chrono::milliseconds(0)});
    AppDelegate delegate;
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    MultiResizeConvrtWC window;
    window.setImgsToResConvrt(arguments.mid(2));
    window.saveImgsToPicsSwitch()->setOn_animated(true, false);
    if (arguments[1] == "png") {
        window.convertButton(1)->click();
    } else {
        window.widthTextField()->setText(arguments[1]);
        window.resizeDoneBtn()->click();
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
