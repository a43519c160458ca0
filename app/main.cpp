// Tavrik's entry point: one running copy per session, living in the menu bar until it is told
// to quit.

#include "AppDelegate.h"
#include "Bundle.h"
#include "ImagingRuntime.h"
#include "ProcessHeap.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

QStringList fileArguments(const QStringList& arguments)
{
    QStringList files;
    // Skips the program name at index 0 and makes each remaining argument absolute, so the paths
    // do not depend on this process's working directory.
    for (const QString& argument : arguments.mid(1))
        files.append(QFileInfo(argument).absoluteFilePath());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    shareHeapsAmongThreads();
    QApplication application(argc, argv);
    application.setApplicationName("Tavrik");
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVRIK_APP_ID));
    // The app lives in the menu bar, so closing its last window must not end it.
    application.setQuitOnLastWindowClosed(false);
    const QStringList files = fileArguments(application.arguments());

    SingleInstance instance(Bundle::main().identifier());
    // A second copy hands its files to the copy already running and exits, with 0 when the
    // hand-off worked.
    if (!instance.claim())
        return instance.forwardToRunningInstance(files) ? 0 : 1;

    startImagingRuntime(argv[0]);
    quitOnTerminationSignals();

    AppDelegate delegate;
    QObject::connect(&instance, &SingleInstance::filesOpened, &delegate, &AppDelegate::application_openFiles);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    // Deferred to the first event-loop turn so that launching runs once exec has started; files
    // given on the command line are opened only after the launch.
    QTimer::singleShot(0, &delegate, [&delegate, files] {
        delegate.applicationDidFinishLaunching();
        if (!files.isEmpty())
            delegate.application_openFiles(files);
    });
    return application.exec();
}
