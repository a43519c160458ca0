#pragma once
// SIGTERM, SIGINT and SIGHUP end the program like a normal quit, so its clean-up runs.

void quitOnTerminationSignals();
