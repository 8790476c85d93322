// The fatal error path and the cleanup that releases everything a run holds. Every folder
// that can fail a run reaches them here, not through the main loop.
#pragma once

// ErrorText is filled by the caller. Logs, tells the user unless AUTO, cleans up, asks to quit; returns 0.
int FatalError();
void Cleanup();
