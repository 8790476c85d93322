// CreateFileA, ReadFile, WriteFile, CloseHandle and DeleteFileA over POSIX descriptors,
// with unbuffered transfers through O_DIRECT where the file system allows it.
#include "platform/layer.h"
#include "platform/kernel/createdfiles.h"
#include "platform/kernel/memoryfigures.h"
#include "platform/presenter/presenter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <unordered_set>

namespace {

// Unbuffered handles take buffers and sizes in whole sectors, as on Windows; anything else
// fails with ERROR_INVALID_PARAMETER before it reaches the system, on a fallback handle too,
// so both kinds behave alike. A disk whose sectors are larger refuses through O_DIRECT's
// EINVAL, which reads the same.
constexpr size_t kSectorSize = 512;
// One system call moves at most this much, so a short count always means end of file
// (Linux itself stops a single transfer just short of 2 GiB).
constexpr size_t kMaxChunk = size_t{1} << 30;

struct FileObject {
    int fd;
    DWORD access;
    bool unbuffered;  // opened with FILE_FLAG_NO_BUFFERING: sector rules apply
    bool direct;      // the descriptor really has O_DIRECT
};

std::unordered_set<FileObject *> &OpenFiles()
{
    static std::unordered_set<FileObject *> files;
    return files;
}

FileObject *FindFile(HANDLE handle)
{
    auto *file = static_cast<FileObject *>(handle);
    if (OpenFiles().count(file) == 0) return nullptr;
    return file;
}

// Without this a file size limit (ulimit -f) kills the process on the first write past it;
// ignored, the write fails with EFBIG and the program reports a full disk.
void IgnoreFileSizeSignalOnce()
{
    static bool ignored = false;
    if (ignored) return;
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
    ignored = true;
}

std::string FolderOf(const char *path)
{
    std::string folder(path);
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    char resolved[PATH_MAX];
    if (realpath(folder.c_str(), resolved) != nullptr) folder = resolved;
    return folder;
}

void TellBufferedFallbackOnce(const char *path)
{
    static bool told = false;
    if (told) return;
    // A note for the person, through the presenter: on a terminal it stands above the live line.
    const std::string note = "CreateFileA: the file system of " + FolderOf(path) +
                             " refuses unbuffered (O_DIRECT) transfers; using buffered transfers, synced and dropped"
                             " from the page cache after each one";
    layer::CurrentPresenter().notice(note.c_str());
    told = true;
}

// The open(2) flags for an access mask and a creation disposition; false for a combination
// Windows refuses.
bool OpenFlags(DWORD access, DWORD disposition, int *flags)
{
    bool reads = (access & GENERIC_READ) != 0;
    bool writes = (access & GENERIC_WRITE) != 0;
    *flags = writes ? (reads ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW: *flags |= O_CREAT | O_EXCL; return true;
    case CREATE_ALWAYS: *flags |= O_CREAT | O_TRUNC; return true;
    case OPEN_EXISTING: return true;
    case OPEN_ALWAYS: *flags |= O_CREAT; return true;
    case TRUNCATE_EXISTING: *flags |= O_TRUNC; return writes;
    default: return false;
    }
}

// A file that nobody may write stands for a read-only file. Windows holds the attribute against
// every user, so the layer refuses what Windows refuses here even where root could go ahead.
bool IsReadOnlyFile(const struct stat &facts) { return S_ISREG(facts.st_mode) && (facts.st_mode & 0222) == 0; }

// Opening an existing read-only file to write it, or to replace or cut it, fails with
// ERROR_ACCESS_DENIED on Windows; CREATE_NEW fails on it as on any existing file.
bool RefusedAsReadOnly(const char *name, DWORD access, DWORD disposition, bool followsLinks)
{
    bool changes = (access & GENERIC_WRITE) != 0 || disposition == CREATE_ALWAYS;
    struct stat facts {};
    int found = followsLinks ? stat(name, &facts) : lstat(name, &facts);
    return changes && disposition != CREATE_NEW && found == 0 && IsReadOnlyFile(facts);
}

// Windows lets only administrators make symbolic links (unless a machine is set up otherwise),
// so a link a program meets there was made by someone it may trust. Here any user can plant
// one in a shared folder and turn a write of the program into a write of the link's target: a
// link is followed only when it belongs to the process's user or to root.
bool LinkMayBeFollowed(const char *name)
{
    struct stat facts {};
    if (lstat(name, &facts) != 0 || !S_ISLNK(facts.st_mode)) return true;
    return facts.st_uid == geteuid() || facts.st_uid == 0;
}

bool SectorAligned(const void *buffer, DWORD size)
{
    return reinterpret_cast<uintptr_t>(buffer) % kSectorSize == 0 && size % kSectorSize == 0;
}

// The checks ReadFile and WriteFile share; null with the last error set when one fails.
FileObject *TransferTarget(HANDLE handle, DWORD neededAccess, const void *buffer, DWORD size, LPOVERLAPPED overlapped)
{
    FileObject *file = FindFile(handle);
    if (file == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Overlapped transfers have no use in a one-thread program.
    if (overlapped != nullptr || (file->unbuffered && !SectorAligned(buffer, size))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if ((file->access & neededAccess) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

// A fallback handle stands in for an unbuffered one: the data must be on disk and out of
// the page cache after every transfer, or the timings would measure memory.
bool FinishFallbackTransfer(const FileObject &file, off_t start, size_t length, bool wrote)
{
    if (file.direct || !file.unbuffered) return true;
    if (wrote && fdatasync(file.fd) != 0) return false;
    posix_fadvise(file.fd, start, static_cast<off_t>(length), POSIX_FADV_DONTNEED);
    return true;
}

}  // namespace

// The share mode is not enforced: POSIX has no share locks. The program opens a file twice at
// a time only for the log (its lock and its text), both sharing reading and writing, which
// Windows allows.
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                          LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/)
{
    int flags = 0;
    if (lpFileName == nullptr || !OpenFlags(dwDesiredAccess, dwCreationDisposition, &flags)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // With FILE_FLAG_OPEN_REPARSE_POINT Windows opens a link itself, never its target. POSIX
    // cannot open a link's own data, so such a name is refused as access denied: either way
    // nothing reaches the target.
    const bool followsLinks = (dwFlagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT) == 0;
    // CREATE_NEW never follows a link: any name that exists makes it fail.
    if ((followsLinks && dwCreationDisposition != CREATE_NEW && !LinkMayBeFollowed(lpFileName)) ||
        RefusedAsReadOnly(lpFileName, dwDesiredAccess, dwCreationDisposition, followsLinks)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    IgnoreFileSizeSignalOnce();
    // Not blocking: a FIFO planted under the name must be refused, not waited on.
    flags |= O_CLOEXEC | O_NONBLOCK | (followsLinks ? 0 : O_NOFOLLOW);
    if (dwFlagsAndAttributes & FILE_FLAG_WRITE_THROUGH) flags |= O_DSYNC;
    bool creates = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
    struct stat info {};
    bool existed = creates && (followsLinks ? stat(lpFileName, &info) : lstat(lpFileName, &info)) == 0;

    bool unbuffered = (dwFlagsAndAttributes & FILE_FLAG_NO_BUFFERING) != 0;
    bool direct = unbuffered;
    int fd = open(lpFileName, flags | (direct ? O_DIRECT : 0), 0666);
    if (fd < 0 && direct && errno == EINVAL) {
        // The file system refused O_DIRECT, possibly after creating the file: open it again
        // buffered, without O_EXCL, which our own creation would now trip.
        direct = false;
        fd = open(lpFileName, flags & ~O_EXCL, 0666);
    }
    if (fd < 0) {
        // The link O_NOFOLLOW refused, and a FIFO nobody reads (O_NONBLOCK refuses to write to
        // it), are refused as any name that is no file.
        if ((errno == ELOOP && !followsLinks) || errno == ENXIO)
            SetLastError(ERROR_ACCESS_DENIED);
        else
            layer::SetLastErrorFromErrnoForPath(lpFileName);
        return INVALID_HANDLE_VALUE;
    }
    const bool known = fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        // A directory opens for reading on POSIX; Windows refuses it as access denied. A FIFO,
        // socket or device node has no counterpart among the files of a Windows folder and is
        // refused the same way.
        DWORD code = known ? ERROR_ACCESS_DENIED : layer::Win32ErrorFromErrno(errno);
        close(fd);
        SetLastError(code);
        return INVALID_HANDLE_VALUE;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (unbuffered && !direct) TellBufferedFallbackOnce(lpFileName);
    if (dwFlagsAndAttributes & FILE_FLAG_SEQUENTIAL_SCAN) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    // A file made (or remade) as a new one is the process's own to remove when a signal ends the
    // run; OPEN_ALWAYS opens a file to keep and add to (the log), made or not.
    if (dwCreationDisposition == CREATE_NEW || dwCreationDisposition == CREATE_ALWAYS)
        layer::RememberCreatedFile(lpFileName);

    auto *file = new FileObject{fd, dwDesiredAccess, unbuffered, direct};
    OpenFiles().insert(file);
    layer::CountUp(layer::Kind::File);
    // As documented: re-creating or opening an existing file succeeds with this code set.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return file;
}

BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize)
{
    FileObject *file = FindFile(hFile);
    struct stat facts {};
    if (file == nullptr || lpFileSize == nullptr) {
        SetLastError(file == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (fstat(file->fd, &facts) != 0) {
        layer::SetLastErrorFromErrno();
        return FALSE;
    }
    lpFileSize->QuadPart = facts.st_size;
    return TRUE;
}

// An open file description lock, as a Windows lock belongs to its handle: a second handle of
// the file conflicts, in this process as in another. Windows locks are mandatory and these are
// advisory, so they keep out other lockers only, which is all the program asks of them.
BOOL WINAPI LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD dwReserved, DWORD nNumberOfBytesToLockLow,
                       DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped)
{
    FileObject *file = FindFile(hFile);
    if (file == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const uint64_t start = lpOverlapped ? (uint64_t)lpOverlapped->OffsetHigh << 32 | lpOverlapped->Offset : 0;
    const uint64_t length = (uint64_t)nNumberOfBytesToLockHigh << 32 | nNumberOfBytesToLockLow;
    // A range POSIX cannot name (none at all, or one past the largest offset) is refused.
    if (lpOverlapped == nullptr || dwReserved != 0 || length == 0 || start > (uint64_t)INT64_MAX ||
        length > (uint64_t)INT64_MAX - start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct flock lock {};
    lock.l_type = (dwFlags & LOCKFILE_EXCLUSIVE_LOCK) ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = (off_t)start;
    lock.l_len = (off_t)length;
    const int command = (dwFlags & LOCKFILE_FAIL_IMMEDIATELY) ? F_OFD_SETLK : F_OFD_SETLKW;
    while (fcntl(file->fd, command, &lock) != 0) {
        if (errno == EINTR && command == F_OFD_SETLKW) continue;
        // POSIX takes an exclusive lock only through a descriptor open for writing (EBADF
        // otherwise), where Windows needs any access: lock through a handle that may write.
        if (errno == EAGAIN || errno == EACCES)
            SetLastError(ERROR_LOCK_VIOLATION);
        else if (errno == EBADF)
            SetLastError(ERROR_ACCESS_DENIED);
        else
            layer::SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

// A read at end of file succeeds with fewer bytes (0 past the end), as on Windows.
BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
    FileObject *file = TransferTarget(hFile, GENERIC_READ, lpBuffer, nNumberOfBytesToRead, lpOverlapped);
    if (file == nullptr) return FALSE;
    off_t start = lseek(file->fd, 0, SEEK_CUR);
    layer::PageInForTransfer(lpBuffer, nNumberOfBytesToRead);
    auto *bytes = static_cast<char *>(lpBuffer);
    size_t done = 0;
    while (done < nNumberOfBytesToRead) {
        size_t ask = std::min<size_t>(nNumberOfBytesToRead - done, kMaxChunk);
        ssize_t got = read(file->fd, bytes + done, ask);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            layer::SetLastErrorFromErrno();
            if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = static_cast<DWORD>(done);
            return FALSE;
        }
        if (file->direct) layer::TrimAfterDirectTransfer(bytes + done, static_cast<size_t>(got));
        done += static_cast<size_t>(got);
        if (static_cast<size_t>(got) < ask) break;  // end of file
    }
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = static_cast<DWORD>(done);
    if (!FinishFallbackTransfer(*file, start, done, false)) {
        layer::SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

// Short writes are continued until all bytes are out or the system reports an error.
BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = 0;
    FileObject *file = TransferTarget(hFile, GENERIC_WRITE, lpBuffer, nNumberOfBytesToWrite, lpOverlapped);
    if (file == nullptr) return FALSE;
    off_t start = lseek(file->fd, 0, SEEK_CUR);
    layer::PageInForTransfer(lpBuffer, nNumberOfBytesToWrite);
    const auto *bytes = static_cast<const char *>(lpBuffer);
    size_t done = 0;
    while (done < nNumberOfBytesToWrite) {
        size_t ask = std::min<size_t>(nNumberOfBytesToWrite - done, kMaxChunk);
        ssize_t put = write(file->fd, bytes + done, ask);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = ENOSPC;  // no progress and no reason: the volume took nothing
            layer::SetLastErrorFromErrno();
            if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = static_cast<DWORD>(done);
            return FALSE;
        }
        if (file->direct) layer::TrimAfterDirectTransfer(bytes + done, static_cast<size_t>(put));
        done += static_cast<size_t>(put);
    }
    if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = static_cast<DWORD>(done);
    if (!FinishFallbackTransfer(*file, start, done, true)) {
        layer::SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    FileObject *file = FindFile(hObject);
    if (file == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The descriptor is gone even when close reports an error, so the handle goes too.
    int closed = close(file->fd);
    int closeErrno = errno;
    OpenFiles().erase(file);
    delete file;
    layer::CountDown(layer::Kind::File);
    if (closed != 0) {
        SetLastError(layer::Win32ErrorFromErrno(closeErrno));
        return FALSE;
    }
    return TRUE;
}

int layer::HandOverDescriptor(HANDLE handle)
{
    FileObject *file = FindFile(handle);
    if (file == nullptr) return -1;
    const int fd = file->fd;
    OpenFiles().erase(file);
    delete file;
    layer::CountDown(layer::Kind::File);
    return fd;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName)
{
    if (lpFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat facts;
    if (lstat(lpFileName, &facts) == 0 && IsReadOnlyFile(facts)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    int record = layer::CreatedFileRecord(lpFileName);
    if (unlink(lpFileName) != 0) {
        layer::SetLastErrorFromErrnoForPath(lpFileName);
        return FALSE;
    }
    layer::ForgetCreatedFile(record);
    return TRUE;
}
