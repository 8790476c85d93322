// The last-error slot and the one translation of errno into Win32 error codes.
#include "platform/layer.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

struct ErrnoCode {
    int err;
    DWORD code;
};

// EFBIG and EDQUOT read as a full disk: Windows reports a write past a size limit or a quota
// as ERROR_DISK_FULL, and the program's messages should read alike on both builds.
constexpr ErrnoCode errnoCodes[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},      {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES}, {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},        {EISDIR, ERROR_ACCESS_DENIED},
    {EBADF, ERROR_INVALID_HANDLE},       {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EROFS, ERROR_WRITE_PROTECT},        {EBUSY, ERROR_BUSY},
    {EEXIST, ERROR_FILE_EXISTS},         {EINVAL, ERROR_INVALID_PARAMETER},
    {ENOSPC, ERROR_DISK_FULL},           {EFBIG, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},           {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},    {EIO, ERROR_IO_DEVICE},
};

}  // namespace

DWORD WINAPI GetLastError(void) { return lastError; }

void WINAPI SetLastError(DWORD dwErrCode) { lastError = dwErrCode; }

namespace layer {

DWORD Win32ErrorFromErrno(int err)
{
    for (const ErrnoCode &entry : errnoCodes) {
        if (entry.err == err) return entry.code;
    }
    return ERROR_GEN_FAILURE;
}

DWORD SetLastErrorFromErrno()
{
    DWORD code = Win32ErrorFromErrno(errno);
    SetLastError(code);
    return code;
}

// ENOENT is both a missing last name and a missing folder on the way; Windows tells them apart
// as ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND.
DWORD SetLastErrorFromErrnoForPath(const char *path)
{
    const int err = errno;
    DWORD code = Win32ErrorFromErrno(err);
    if (err == ENOENT && path) {
        std::string folder(path);
        size_t slash = folder.find_last_of('/');
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
        struct stat facts {};
        if (stat(folder.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode)) code = ERROR_PATH_NOT_FOUND;
    }
    SetLastError(code);
    return code;
}

}  // namespace layer
