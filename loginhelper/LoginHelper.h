#pragma once
// The login helper's one job: start Tavrik at login unless it is already running.

#include <QString>

class Workspace;

// The Tavrik bundle that holds a helper bundle: four folders up
// (Tavrik.app/Contents/Library/LoginItems/TavrikLoginHelper.app).
QString mainBundlePathForHelper(const QString& helperBundlePath);

// Runs the helper's steps once and returns its exit status (always 0).
int runLoginHelper(Workspace& workspace, const QString& helperBundlePath);
