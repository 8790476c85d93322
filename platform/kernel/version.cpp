// GetVersionExA from uname: the kernel's release numbers and its version string.
#include "platform/kernel/kernelrelease.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstring>

namespace layer {

ReleaseNumbers ParseKernelRelease(const char *release)
{
    DWORD numbers[3] = {0, 0, 0};
    const char *at = release;
    for (DWORD &number : numbers) {
        if (!std::isdigit(static_cast<unsigned char>(*at))) break;
        while (std::isdigit(static_cast<unsigned char>(*at)))
            number = number * 10 + static_cast<DWORD>(*at++ - '0');
        if (*at != '.') break;
        ++at;
    }
    return {numbers[0], numbers[1], numbers[2]};
}

}  // namespace layer

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation)
{
    static_assert(sizeof(OSVERSIONINFOA) == 148, "OSVERSIONINFOA must keep its Windows layout");
    if (lpVersionInformation == nullptr || lpVersionInformation->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    utsname names{};
    if (uname(&names) != 0) {
        layer::SetLastErrorFromErrno();
        return FALSE;
    }
    layer::ReleaseNumbers release = layer::ParseKernelRelease(names.release);
    lpVersionInformation->dwMajorVersion = release.major;
    lpVersionInformation->dwMinorVersion = release.minor;
    lpVersionInformation->dwBuildNumber = release.build;
    lpVersionInformation->dwPlatformId = VER_PLATFORM_WIN32_NT;
    char *text = lpVersionInformation->szCSDVersion;
    size_t room = sizeof lpVersionInformation->szCSDVersion - 1;
    std::strncpy(text, names.version, room);
    text[room] = '\0';
    return TRUE;
}
