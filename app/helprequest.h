// --help, -h and --version: any of them as a word of the command line shows the usage text or
// the version instead of starting the program, whatever else the line holds. They are no
// batch words.
#pragma once

// True when a word of the command line (words parted by blanks, TABs or commas) is one of the
// three.
bool IsHelpRequest(const char *commandLine);

// Shows the usage text, or the version when the first of the three words is --version; returns
// the exit status, 0.
int ShowHelpRequest(const char *commandLine);
