// The current directory, with the Win32 rules for buffer sizes and return values.
#include "platform/layer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Copies text into a caller's buffer the way GetCurrentDirectoryA does: the length without the
// terminator when it fits, else the size needed including it, with the buffer left alone.
DWORD CopyOutWithRequiredSize(const std::string &text, DWORD size, LPSTR buffer)
{
    if (buffer == nullptr || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::string cwd(256, '\0');
    while (getcwd(cwd.data(), cwd.size()) == nullptr) {
        if (errno != ERANGE) {
            layer::SetLastErrorFromErrno();
            return 0;
        }
        cwd.resize(cwd.size() * 2);
    }
    cwd.resize(std::strlen(cwd.c_str()));
    return CopyOutWithRequiredSize(cwd, nBufferLength, lpBuffer);
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName)
{
    if (lpPathName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (chdir(lpPathName) != 0) {
        layer::SetLastErrorFromErrnoForPath(lpPathName);
        return FALSE;
    }
    return TRUE;
}
