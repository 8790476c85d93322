// The page file on Linux: the layer's own, in the start folder, where the swap free to this
// process cannot hold the size asked for. It lives on the disk under test because paging to it
// is part of what the benchmark measures there, as Windows pages to the system disk's file.
#include "system/pagefile.h"

#include "app/runstate.h"
#include "platform/posix.h"

#include <cstdio>
#include <cstring>

namespace {

int OwnFileDiskMB;

}  // namespace

void ProvidePageFile(int megabytes, bool asked, const char *folder)
{
    layer::PageFileSetUp setUp = layer::UsePageFile(folder, (uint64_t)megabytes << 20);
    switch (setUp.backing) {
    case layer::PageFileBacking::Swap:
        if (asked)
            std::fprintf(stderr, "PAGEFILE %d: the swap free to this run (%d MB) holds it; the run pages there\n",
                         megabytes, WholeMB(setUp.swapFree));
        return;
    case layer::PageFileBacking::OwnFile:
        OwnFileDiskMB = WholeMB(setUp.mostOnDisk);
        std::fprintf(stderr,
                     "PAGEFILE %d: a page file of the program's own in %s (the swap free to this run holds %d MB); "
                     "it takes up to %d MB of that disk as memory is committed\n",
                     megabytes, folder, WholeMB(setUp.swapFree), OwnFileDiskMB);
        if (setUp.diskFree < setUp.mostOnDisk)
            std::fprintf(stderr,
                         "PAGEFILE %d: only %d MB are free on that disk: a commit the page file cannot hold ends "
                         "the run\n",
                         megabytes, WholeMB(setUp.diskFree));
        return;
    case layer::PageFileBacking::FolderInMemory:
        std::fprintf(stderr,
                     "PAGEFILE %d: %s is held in memory (tmpfs): a page file there could not page; none is "
                     "made\n",
                     megabytes, folder);
        return;
    case layer::PageFileBacking::FolderUnusable:
        std::fprintf(stderr, "PAGEFILE %d: no page file in %s (%s)\n", megabytes, folder, std::strerror(setUp.err));
        return;
    }
}

int PageFileDiskMB() { return OwnFileDiskMB; }
