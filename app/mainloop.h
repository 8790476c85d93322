// The idle-driven main loop that steps a run, and the automatic start.
#pragma once

// Returns the program's exit status.
int MainLoop();
// Destroys the control panel and calls StartRun under the wait cursor; returns its result.
// The AUTO start and the Run Tests command both begin a run this way.
int AutomaticStart();

// The wait cursor around busy work; the previous cursor is kept in SavedCursor.
void PutUpWaitCursor();
void RestoreSavedCursor();
