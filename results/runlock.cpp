// The lock on the results log that keeps a second run out of the start folder.
#include "results/runlock.h"

#include "app/runstate.h"
#include "platform/winapi.h"

namespace {

HANDLE LockHandle = INVALID_HANDLE_VALUE;

// Windows locks are mandatory: a lock on the log's text would stop the program's own writes
// through its other handles, the report's and every reader. The byte locked lies far past the
// end of any log instead, where no read or write reaches.
constexpr DWORD LockedByteHigh = 0x40000000;

FolderClaim Claim(DWORD disposition)
{
    if (LockHandle != INVALID_HANDLE_VALUE) return FolderClaim::Ours;
    // Opened as the log itself is, so that a read-only log or a link of another user is
    // refused here too and the log's own open says so.
    HANDLE file = CreateFileA(LogFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FolderClaim::NoLog;
    OVERLAPPED where = {};
    where.OffsetHigh = LockedByteHigh;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        const DWORD code = GetLastError();
        CloseHandle(file);
        return code == ERROR_LOCK_VIOLATION ? FolderClaim::OtherRun : FolderClaim::NoLog;
    }
    LockHandle = file;
    return FolderClaim::Ours;
}

}  // namespace

FolderClaim ClaimStartFolder() { return Claim(OPEN_ALWAYS); }

bool NoOtherRunInFolder() { return Claim(OPEN_EXISTING) != FolderClaim::OtherRun; }

void ReleaseStartFolder()
{
    if (LockHandle == INVALID_HANDLE_VALUE) return;
    CloseHandle(LockHandle);
    LockHandle = INVALID_HANDLE_VALUE;
}
