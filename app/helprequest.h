// --help, -h and --version: a command line of just one of them shows the usage text or the
// version instead of starting the program. They are no batch words.
#pragma once

// True when the command line, blanks around it aside, is one of the three.
bool IsHelpRequest(const char *commandLine);

// Shows the usage text or the version to the user; returns the exit status, 0.
int ShowHelpRequest(const char *commandLine);
