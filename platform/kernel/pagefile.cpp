// The layer's own page file: committed blocks as shared mappings of one unnamed file.
//
// The rule. Windows charges every commit against its commit limit, the memory plus the page
// files, and pages what does not fit in memory out to them. Where the machine's free swap can
// hold the page file a run asks for, anonymous memory does the same and nothing changes here.
// Where it cannot, every block committed from then on is a range of one file in the folder
// under test, mapped shared:
//  - the kernel treats its pages as a file's: it writes them to the file and reads them back as
//    memory runs short, inside a memory cgroup's limit as well, which is the paging that swap
//    would have done;
//  - the commit limit is the memory plus the swap plus the page file. What was in use when the
//    file was set up stays charged, and every block after it is charged in full, touched or
//    not, as Windows charges a commit; a block that does not fit is refused with
//    ERROR_NOT_ENOUGH_MEMORY, as the anonymous path refuses it;
//  - the disk space of a block is allocated when it is committed, so that a full disk refuses
//    the commit (ERROR_COMMITMENT_LIMIT, Windows' code for a page file that cannot hold it) and
//    never faults a page later; a released block gives its space back at once;
//  - its pages are read back one fault at a time, not in windows around each fault as files are,
//    except that the buffer of a file transfer is read back as a whole before the transfer, as
//    Windows reads in the pages of a transfer's buffer when it locks them for the device;
//  - the file is made with O_TMPFILE (or created and unlinked at once where the file system
//    lacks it), mode 0600: it has no name, nobody else can open it, and it goes with the last
//    descriptor and mapping, however the process ends.
#include "platform/kernel/memoryfigures.h"
#include "platform/posix.h"
#include "platform/presenter/presenter.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace layer {

namespace {

struct Range {
    uint64_t offset;
    uint64_t length;
};

struct PageFileState {
    std::string folder;
    PageFileFigures figures;
    uint64_t commitLimit = 0;  // memory, swap and the file, as the status reports it
    int fd = -1;
    uint64_t span = 0;                     // the end of its last block
    uint64_t fileSize = 0;                 // what ftruncate made of it
    std::map<uint64_t, uint64_t> holes;    // free ranges below span, by offset
    std::map<const void *, Range> blocks;  // the live blocks by address
};

PageFileState &State()
{
    static PageFileState state;
    return state;
}

uint64_t PageRounded(uint64_t bytes)
{
    uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

uint64_t FreeDiskBytes(const std::string &folder)
{
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) != 0) return 0;
    return static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
}

// The free swap this process may still use: what its commit left holds beyond its memory left.
uint64_t UsableSwapFree(const MachineMemory &machine, const CgroupMemory &cgroup)
{
    uint64_t left = CommitLeft(machine, cgroup);
    uint64_t memoryLeft = std::min(machine.available, cgroup.memoryLeft);
    return left > memoryLeft ? left - memoryLeft : 0;
}

// A file of the folder with no name in it; -1 with errno set.
int MakeUnnamedFile(const std::string &folder)
{
    // O_EXCL keeps it from ever being linked into the folder.
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    // Without O_TMPFILE: a fresh name of our own, unlinked as soon as it is made. A kill in
    // between leaves it; the name says whose it is.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folder + "/.pelrx-pagefile-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            unlink(name.c_str());
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Says once on standard error why the page file could not take a block: the log only shows
// the commit's error code.
void TellOnce(const char *what, uint64_t length, int err)
{
    static bool told = false;
    if (told) return;
    told = true;
    // Through the presenter: on a terminal it stands above the live line.
    char note[600];
    std::snprintf(note, sizeof note, "page file in %s: %s %llu MB (%s; %llu MB free on its disk)",
                  State().folder.c_str(), what, static_cast<unsigned long long>(length >> 20), std::strerror(err),
                  static_cast<unsigned long long>(FreeDiskBytes(State().folder) >> 20));
    CurrentPresenter().notice(note);
}

// A free range of length bytes: the lowest hole that holds it, else the end of the file.
Range TakeRange(PageFileState &state, uint64_t length)
{
    for (auto hole = state.holes.begin(); hole != state.holes.end(); ++hole) {
        if (hole->second < length) continue;
        Range taken{hole->first, length};
        uint64_t rest = hole->second - length;
        state.holes.erase(hole);
        if (rest) state.holes[taken.offset + length] = rest;
        return taken;
    }
    Range taken{state.span, length};
    state.span += length;
    return taken;
}

// Gives a range back, merged with the holes beside it; a hole at the end shortens the file.
void GiveRange(PageFileState &state, Range range)
{
    auto next = state.holes.lower_bound(range.offset);
    if (next != state.holes.end() && next->first == range.offset + range.length) {
        range.length += next->second;
        next = state.holes.erase(next);
    }
    if (next != state.holes.begin()) {
        auto before = std::prev(next);
        if (before->first + before->second == range.offset) {
            range.offset = before->first;
            range.length += before->second;
            state.holes.erase(before);
        }
    }
    if (range.offset + range.length == state.span) {
        state.span = range.offset;
        if (ftruncate(state.fd, static_cast<off_t>(state.span)) == 0) state.fileSize = state.span;
    } else {
        state.holes[range.offset] = range.length;
    }
}

// Room on the disk for range: its blocks allocated now, so that a full disk refuses the commit
// instead of faulting a page of it later; 0 or the errno.
int Allocate(PageFileState &state, Range range)
{
    if (state.span > state.fileSize) {
        if (ftruncate(state.fd, static_cast<off_t>(state.span)) != 0) return errno;
        state.fileSize = state.span;
    }
    if (fallocate(state.fd, 0, static_cast<off_t>(range.offset), static_cast<off_t>(range.length)) == 0) return 0;
    // A file system without fallocate keeps the pages sparse; its free space must hold them.
    if (errno != EOPNOTSUPP) return errno;
    return FreeDiskBytes(state.folder) >= range.length ? 0 : ENOSPC;
}

void Punch(const PageFileState &state, Range range)
{
    fallocate(state.fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(range.offset),
              static_cast<off_t>(range.length));
}

}  // namespace

PageFileSetUp UsePageFile(const char *folder, uint64_t bytes)
{
    PageFileSetUp result{};
    MachineMemory machine = ReadMachineMemory();
    CgroupMemory cgroup = ReadOwnCgroupMemory();
    result.swapFree = UsableSwapFree(machine, cgroup);
    if (result.swapFree >= bytes) {
        result.backing = PageFileBacking::Swap;
        return result;
    }
    struct statfs where {};
    if (statfs(folder, &where) != 0) {
        result.backing = PageFileBacking::FolderUnusable;
        result.err = errno;
        return result;
    }
    if (where.f_type == TMPFS_MAGIC || where.f_type == RAMFS_MAGIC) {
        result.backing = PageFileBacking::FolderInMemory;
        return result;
    }
    PageFileState &state = State();
    MEMORYSTATUSEX before{};
    ComposeMemoryStatus(machine, cgroup, PageFileFigures{}, 0, 0, &before);
    // Granted and still untouched blocks are in use although the figures do not show them yet.
    uint64_t left = before.ullAvailPageFile - std::min(before.ullAvailPageFile, UntouchedCommit(machine));
    state.folder = folder;
    state.figures.size = PageRounded(bytes);
    state.figures.inUseElsewhere = before.ullTotalPageFile - left;
    state.commitLimit = before.ullTotalPageFile + state.figures.size;
    result.backing = PageFileBacking::OwnFile;
    result.mostOnDisk = state.commitLimit - state.figures.inUseElsewhere;
    result.diskFree = FreeDiskBytes(state.folder);
    return result;
}

bool PageFileInUse() { return State().figures.size != 0; }

PageFileFigures OwnPageFileFigures() { return State().figures; }

void *MapPageFileBlock(size_t length, int prot)
{
    PageFileState &state = State();
    uint64_t bytes = PageRounded(length);
    uint64_t charged = state.figures.inUseElsewhere + state.figures.committed;
    if (charged > state.commitLimit || bytes > state.commitLimit - charged) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (state.fd < 0) {
        state.fd = MakeUnnamedFile(state.folder);
        if (state.fd < 0) {
            DWORD code = SetLastErrorFromErrno();
            TellOnce("cannot be made for", bytes, errno);
            SetLastError(code);
            return nullptr;
        }
    }
    Range range = TakeRange(state, bytes);
    int err = Allocate(state, range);
    void *block = MAP_FAILED;
    if (!err) {
        block = mmap(nullptr, range.length, prot, MAP_SHARED, state.fd, static_cast<off_t>(range.offset));
        if (block == MAP_FAILED) err = errno;
    }
    if (err) {
        Punch(state, range);
        GiveRange(state, range);
        if (err == ENOSPC || err == EDQUOT || err == EFBIG) {
            TellOnce("no room on the disk for", bytes, err);
            SetLastError(ERROR_COMMITMENT_LIMIT);
        } else {
            SetLastError(Win32ErrorFromErrno(err));
        }
        return nullptr;
    }
    // A fault on a file mapping reads a window of pages around it, and a paged-out block read or
    // written across its rows (the rotation's target) would read dozens of pages for each one it
    // needs; swap reads back only a few around a fault, so the file is read as swap would be.
    madvise(block, range.length, MADV_RANDOM);
    state.blocks[block] = range;
    state.figures.committed += range.length;
    return block;
}

void PageInForTransfer(const void *buffer, size_t length)
{
    if (State().blocks.empty() || length == 0) return;
    uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t first = reinterpret_cast<uintptr_t>(buffer) / page * page;
    uintptr_t end = reinterpret_cast<uintptr_t>(buffer) + length;
    auto block = State().blocks.upper_bound(buffer);
    if (block == State().blocks.begin()) return;
    --block;
    uintptr_t start = reinterpret_cast<uintptr_t>(block->first);
    if (end > start + block->second.length || first < start) return;
    madvise(reinterpret_cast<void *>(first), end - first, MADV_WILLNEED);
}

bool IsPageFileBlock(const void *block) { return State().blocks.count(block) != 0; }

bool UnmapPageFileBlock(void *block)
{
    PageFileState &state = State();
    auto found = state.blocks.find(block);
    if (found == state.blocks.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    Range range = found->second;
    if (munmap(block, range.length) != 0) {
        SetLastErrorFromErrno();
        return false;
    }
    // The punched range drops its pages, written out or not, and gives its disk space back.
    Punch(state, range);
    state.blocks.erase(found);
    state.figures.committed -= range.length;
    GiveRange(state, range);
    return true;
}

}  // namespace layer
