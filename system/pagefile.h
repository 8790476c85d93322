// The page file of PAGEFILE, that a capped run pages to. One body per platform: a page file of
// the layer's own on Linux where the swap cannot hold it, the system's own page files on Windows.
#pragma once

// A page file of megabytes MB (more than 0) in folder, the start folder, for the memory this
// process commits from now on, where the system has no page file or swap to spare for it.
// asked: the user named the size (PAGEFILE), rather than the program choosing it for a capped
// run. Tells on standard error what it did and, where none can be had, why.
void ProvidePageFile(int megabytes, bool asked, const char *folder);

// The most that page file may take of the start folder's disk, in MB; 0 where the program has
// no page file of its own.
int PageFileDiskMB();
