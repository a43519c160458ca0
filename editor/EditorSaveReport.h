#pragma once
// After a write: the completion report and the count of saved images, or the alert that says why
// nothing was written. Main thread only; the caller reads the switches there and passes them in.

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

// The end of an editor write: a written file gets the completion report (when `report`) and
// counts one saved image; a file not written gets one alert naming it and the reason, and counts
// nothing.
void finishWrite(const EditorOutput::WriteResult& result, ReportSwitches switches, bool report = true);

// One alert: "<file name> could not be saved" over the result's reason.
void alertNotSaved(const EditorOutput::WriteResult& result);
// One alert: "<file name> could not be shared" over the reason.
void alertNotShared(const QString& path, const QString& reason);

} // namespace EditorSaveReport
