#pragma once
// The outside update, usage-report and feedback service the program was built against does not
// exist here. Its calls are kept so the program's flow stays the same; each only logs.

namespace UpdateAndFeedback {

void sendTrackingReport();
void setupIssuesController(bool reportingUnhandledIssues);
void checkForUpdates();
void showFeedbackDialog();

} // namespace UpdateAndFeedback
