// Text for the person who started the program, outside its windows: the usage text and the
// summary of an unattended run. One body per platform.
#pragma once

#include <cstddef>

// Writes the bytes to standard output as they are; false when the program has none to
// write to (a Windows GUI program started without a redirection) or the write failed.
bool WriteStandardOutput(const char *text, size_t length);

// Writes the text to standard output; a Windows program without one writes to the console
// it was started from, or, with none attached, shows the text in a message box.
void ShowTextToUser(const char *text, const char *caption);
