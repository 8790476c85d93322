// The POSIX OS text: the kernel's name, release numbers and version from uname.
#include "system/osname.h"
#include "system/osname_posix.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// The leading dot-separated numbers of a release text ("6.1.0-18-amd64" gives 6, 1, 0);
// any that are missing stay 0.
void ReadReleaseNumbers(const char *release, DWORD numbers[3])
{
    numbers[0] = numbers[1] = numbers[2] = 0;
    const char *cursor = release;
    for (int i = 0; i < 3 && std::isdigit((unsigned char)*cursor); ++i) {
        char *end = nullptr;
        numbers[i] = (DWORD)std::strtoul(cursor, &end, 10);
        if (*end != '.') break;
        cursor = end + 1;
    }
}

}  // namespace

void FormatKernelOsText(const KernelIdentity &kernel, char *text, size_t size)
{
    DWORD numbers[3];
    ReadReleaseNumbers(kernel.release, numbers);
    std::snprintf(text, size, " %s Version %u.%u, build %u, %s", kernel.name, (unsigned)numbers[0],
                  (unsigned)numbers[1], (unsigned)numbers[2], kernel.version);
}

bool DescribeOperatingSystem(char *text, size_t size)
{
    utsname names = {};
    if (uname(&names) != 0)
        FormatKernelOsText(KernelIdentity{"POSIX", "", ""}, text, size);
    else
        FormatKernelOsText(KernelIdentity{names.sysname, names.release, names.version}, text, size);
    // The kernel's build number tells nothing of the disk query: every POSIX system counts free
    // space in 64 bits, while the old query's 32-bit counts would cut a large disk short.
    return true;
}
