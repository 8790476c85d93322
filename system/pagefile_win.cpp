// The page file on Windows: the system's own page files back every commit already, and their
// size is a setting of the system, not of one program.
#include "system/pagefile.h"

#include <cstdio>

void ProvidePageFile(int megabytes, bool asked, const char *)
{
    if (asked)
        std::fprintf(stderr,
                     "PAGEFILE %d: Windows pages to its own page files, whose size is set in its system settings; "
                     "the parameter changes nothing here\n",
                     megabytes);
}

int PageFileDiskMB() { return 0; }
