// The few services of our POSIX layer that the program's POSIX-only bodies (the files of its
// folders that end in _posix.cpp) need beside winapi.h: the Win32 code of an errno, so that a
// failed write of the C library reads as the layer's own calls report it; a file handle handed
// over to a C stream; the files a run created, for a watcher that outlives it; a page file of the
// layer's own; and the terminal view of a run. The
// Windows program has no such layer; the program includes nothing else of platform/.
#pragma once

#include "platform/winapi.h"

#include <cstdint>

namespace layer {

// Errors: the one place where errno becomes a Win32 code (kernel/errors.cpp).
DWORD Win32ErrorFromErrno(int err);

// The descriptor of a file handle of CreateFileA, which the handle gives up (it is gone after
// this), as _open_osfhandle takes a handle over into a C stream on Windows; -1 for no such
// handle (kernel/files.cpp).
int HandOverDescriptor(HANDLE handle);

// The files this process created with CreateFileA and has not deleted (kernel/createdfiles.cpp):
// from now on kept where the processes it forks see them, so that one that outlives it can still
// delete what a kill left; false when no such memory can be had. And their deletion, which
// empties the table and is async-signal-safe.
bool ShareCreatedFilesWithChildren();
void DeleteCreatedFiles();

// A page file of the layer's own, for the program's memory settings. Windows always backs
// committed memory with its page files, and its commit limit is the memory plus them. Linux
// pages anonymous memory only to swap, which many machines lack; there the layer can back
// committed memory with one file of its own in a folder of the program's choice, whose pages the
// kernel writes out and reads back as it would swap, a memory cgroup's limit included
// (kernel/pagefile.cpp tells the rule).
enum class PageFileBacking {
    Swap,            // the machine's free swap holds it: memory stays anonymous and pages to swap
    OwnFile,         // committed memory is backed by the layer's page file from now on
    FolderInMemory,  // the folder is in memory (tmpfs, ramfs): a file there could not page
    FolderUnusable,  // the folder's file system cannot be asked (errno in err)
};

struct PageFileSetUp {
    PageFileBacking backing;
    uint64_t swapFree;    // the free swap this process may use, in bytes
    uint64_t mostOnDisk;  // OwnFile: the most the file can come to hold (what may be committed)
    uint64_t diskFree;    // OwnFile: the free space of the folder's disk now
    int err;
};

// Gives committed memory a page file of bytes in folder (an absolute path), unless the free swap
// already holds that much. Only the blocks committed after this call are backed by it. The file
// is made at the first such block and grows and shrinks with them on disk; it has no name in
// the folder, so nobody else can open it and nothing of it outlives the process, however the
// process ends.
PageFileSetUp UsePageFile(const char *folder, uint64_t bytes);

// The layer's view of a run on the terminal it was started from, beyond the mirror of its
// windows: what the program tells it so that the terminal shows the sizes to run, the results
// table as it forms and a live line under it (terminal/liveline.h). Each call does nothing
// unless the terminal view is the presenter in use (a headless run whose standard error is a
// terminal); where it is not, the lines go to standard error as they are.
// The run begins: its header (ending in a line end), the number of sizes it will run, and the
// seconds of each size that do not grow with the image.
void ShowRunHeader(const char *header, int sizeCount, double steadySecondsPerSize);
// A size finished: its results line, with its line end.
void ShowResultsRow(const char *row);
// A message or warning for the person, on a line of its own (no line end in text).
void ShowLineOnTerminal(const char *text);
// True when fd (standard output) writes to the very terminal that shows the run's table.
bool ShowsRunTable(int fd);
// The program is about to write to fd: where that is the run's terminal, the live line is
// taken off it first.
void ClearTerminalFor(int fd);

}  // namespace layer
