// The files this process created with CreateFileA and has not deleted, by absolute path, so
// that a run ended by a signal can still remove its images (up to 512 MB each).
//
// The table is a fixed static array: it is filled outside signal context when a file is
// created, and the signal path only reads it, which keeps DeleteCreatedFiles
// async-signal-safe.
#pragma once

namespace layer {

// Records the file that path names (it must exist: the path is resolved to an absolute one).
// A full table drops the path and says so once on standard error.
void RememberCreatedFile(const char *path);
// The record of the file that path names, or -1 when it is none of ours; looked up before the
// file is deleted, while its path still resolves.
int CreatedFileRecord(const char *path);
// The file of that record was deleted: it is no longer the process's to remove.
void ForgetCreatedFile(int record);
// Unlinks every recorded file and empties the table; async-signal-safe.
void DeleteCreatedFiles();

}  // namespace layer
