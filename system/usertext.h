// Text for the person who started the program, outside its windows: the usage text, the
// summary of an unattended run and the messages told on standard error. One body per platform.
#pragma once

#include <cstddef>

// Writes the bytes as they are to standard output; a Windows GUI program, which has one only
// when its starter redirected it, writes to the console it was started from instead. False
// when there is neither or the write failed.
[[nodiscard]] bool WriteStandardOutput(const char *text, size_t length);

// Writes the text as WriteStandardOutput does; where that fails (a Windows program started
// from Explorer) the text is shown in a message box.
void ShowTextToUser(const char *text, const char *caption);

// One line on standard error (no line end in line): on a terminal that shows a run's live
// line, it goes on a line of its own above it.
void TellOnStandardError(const char *line);
