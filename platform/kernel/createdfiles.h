// The files this process created with CreateFileA and has not deleted, by the name it used
// (made absolute with the current directory of that moment, links left as they are), so that
// a run ended by a signal can still remove its images (up to 512 MB each) and nothing else:
// the name is what is removed, never a file a link points to.
//
// The table is a fixed array: it is filled outside signal context when a file is created, and
// the signal path only reads it, which keeps DeleteCreatedFiles async-signal-safe.
#pragma once

#include "platform/posix.h"

namespace layer {

// Records the name path. A full table drops it and says so once on standard error.
void RememberCreatedFile(const char *path);
// The record of the name path, or -1 when it is none of ours.
int CreatedFileRecord(const char *path);
// The file of that record was deleted: it is no longer the process's to remove.
void ForgetCreatedFile(int record);
// DeleteCreatedFiles and ShareCreatedFilesWithChildren are in platform/posix.h.

}  // namespace layer
