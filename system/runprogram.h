// Starting a program of a fixed name without a shell and waiting for it, one body per platform.
#pragma once

#include <cstddef>

// Looks for the program in the current directory, then on the search path (PATH); the POSIX
// program also looks in the folder of the running executable and then in the helper folder the
// build names (PELORIX_HELPER_DIR), and refuses the first one it finds when another user could
// have put it there (said on standard error). Writes its full path into path; false when it is
// nowhere, refused, or the path does not fit.
[[nodiscard]] bool FindProgram(const char *name, char *path, size_t size);

// Runs the program that FindProgram finds, with its bare name as the whole command line, and
// waits until it ends; one that runs longer than timeLimitSeconds is stopped (said on standard
// error). False when it was not found or could not be started.
[[nodiscard]] bool RunProgramAndWait(const char *name, int timeLimitSeconds);
