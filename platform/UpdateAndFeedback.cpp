/*
 * Logs one line for each service call and does nothing else; setupIssuesController logs the flag
 * it was given as YES or NO.
 */
#include "UpdateAndFeedback.h"

#include "Log.h"

namespace UpdateAndFeedback {

void sendTrackingReport()
{
    logLine("Usage reports are not available: nothing sent");
}

void setupIssuesController(bool reportingUnhandledIssues)
{
    logLine("Issue reporting is not available (unhandled issues: %s)", reportingUnhandledIssues ? "YES" : "NO");
}

void checkForUpdates()
{
    logLine("Update checks are not available");
}

void showFeedbackDialog()
{
    logLine("Feedback is not available");
}

} // namespace UpdateAndFeedback
