// The idle-driven main loop that steps a run, the automatic start, the fatal error path and
// the cleanup that releases everything a run holds.
#pragma once

// Returns the program's exit status.
int MainLoop();
// Destroys the control panel and calls StartRun under the wait cursor; returns its result.
// The AUTO start and the Run Tests command both begin a run this way.
int AutomaticStart();
// ErrorText is filled by the caller. Logs, tells the user unless AUTO, cleans up, asks to quit; returns 0.
int FatalError();
void Cleanup();

// The wait cursor around busy work; the previous cursor is kept in SavedCursor.
void PutUpWaitCursor();
void RestoreSavedCursor();
