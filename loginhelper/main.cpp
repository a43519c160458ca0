// TavrikLoginHelper: started at login, it starts Tavrik and ends. No event loop runs.

#include "Bundle.h"
#include "LoginHelper.h"
#include "Workspace.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return runLoginHelper(Workspace::shared(), Bundle::main().bundlePath());
}
