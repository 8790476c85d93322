// The Windows name of the OS text, from the platform id and version of GetVersionExA.
#include "system/osname.h"

#include <cstdio>

bool DescribeOperatingSystem(char *text, size_t size)
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);

    const char *name = "OS?";
    char buildText[24] = "";
    DWORD build = 0;
    switch (version.dwPlatformId) {
    case VER_PLATFORM_WIN32s: name = " Windows 3.1"; break;
    case VER_PLATFORM_WIN32_WINDOWS:
        name = version.dwMinorVersion > 0 ? " Windows 98" : " Windows 95";
        // The high half of the number holds the version on this family.
        build = version.dwBuildNumber & 0xFFFF;
        std::snprintf(buildText, sizeof buildText, "build %d,", (int)build);
        break;
    case VER_PLATFORM_WIN32_NT:
        name = " Windows NT";
        build = version.dwBuildNumber;
        std::snprintf(buildText, sizeof buildText, "build %d,", (int)build);
        break;
    }
    std::snprintf(text, size, "%s Version %d.%d, %s %s", name, (int)version.dwMajorVersion, (int)version.dwMinorVersion,
                  buildText, version.szCSDVersion);
    // The 64-bit query came with the builds after 1000; older systems lack it.
    return build > 1000;
}
