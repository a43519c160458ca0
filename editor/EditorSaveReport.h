#pragma once
// After a write: the completion report and the count of saved images. Main thread only; the
// caller reads the switches there and passes them in.

#include "EditorOutput.h"

#include <QString>

namespace EditorSaveReport {

struct ReportSwitches {
    bool revealInFileManager = false;  // "revealImgsInFinderSwitch"
    bool notifyWhenDone = false;       // "enableUserNotifWhenDoneSwitch"
};

// "to ..<folder above>/<folder>/<file name>".
QString notificationBody(const QString& path);

// Nothing after a failed write. With the reveal switch on the written file is revealed, unless
// its folder is the Desktop, and no notification follows; with it off and the notification
// switch on, a notification with the result's title whose "Show" brings the file back.
void reportCompletion(const EditorOutput::WriteResult& result, ReportSwitches switches);

// One more saved image, then the milestone notification when a milestone is reached.
void countSavedImage();

} // namespace EditorSaveReport
