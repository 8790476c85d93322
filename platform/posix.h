// The few services of our POSIX layer that the program's POSIX-only bodies (the files of its
// folders that end in _posix.cpp) need beside winapi.h: the Win32 code of an errno, so that a
// failed write of the C library reads as the layer's own calls report it; a file handle handed
// over to a C stream; and a page file of the layer's own. The Windows program has no such layer;
// the program includes nothing else of platform/.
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

}  // namespace layer
