// Files through CreateFileA/ReadFile/WriteFile: unbuffered transfers on a disk, on tmpfs and on a
// file system that refuses O_DIRECT, the flags the kernel holds for a handle, dispositions, error
// codes and a file size limit. The cases that look at what the Linux kernel holds (descriptors,
// the page cache, mounts, limits) or at our layer's counts are built natively only.
#include "platform/layer.h"

#include "tests/testfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/magic.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#endif

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kMiB = 1 << 20;

using testfiles::TempFolder;

// On disk: the working directory, in the build tree; the system's temporary folder may be a
// tmpfs.
constexpr const char *OnDisk = ".";

#ifndef _WIN32
// ramfs refuses O_DIRECT at open, so it shows the buffered fallback on any kernel.
struct RamfsFolder : TempFolder {
    bool mounted = false;
    RamfsFolder() : TempFolder("kernel-ramfs-", OnDisk)
    {
        mounted = !path().empty() && mount("none", path().c_str(), "ramfs", 0, nullptr) == 0;
    }
    ~RamfsFolder()
    {
        if (mounted) umount(path().c_str());
    }
};
#endif

HANDLE OpenForWrite(const std::string &name, DWORD extraFlags)
{
    return CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_NO_BUFFERING | extraFlags, nullptr);
}

HANDLE OpenForRead(const std::string &name, DWORD extraFlags)
{
    return CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN | extraFlags,
                       nullptr);
}

// Writes 1 MiB from a page-aligned block in two pieces, reads it back in one and compares.
void RoundTripMebibyte(const std::string &folder, DWORD extraFlags)
{
    std::string name = folder + "/roundtrip.bmp";
    auto *out = static_cast<BYTE *>(VirtualAlloc(nullptr, kMiB, MEM_COMMIT, PAGE_READWRITE));
    auto *in = static_cast<BYTE *>(VirtualAlloc(nullptr, kMiB, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(out, nullptr);
    ASSERT_NE(in, nullptr);
    for (DWORD i = 0; i < kMiB; ++i)
        out[i] = static_cast<BYTE>(i * 7 + (i >> 12));

    HANDLE file = OpenForWrite(name, extraFlags);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD moved = 0;
    EXPECT_TRUE(WriteFile(file, out, kMiB / 2, &moved, nullptr)) << GetLastError();
    EXPECT_EQ(moved, kMiB / 2);
    EXPECT_TRUE(WriteFile(file, out + kMiB / 2, kMiB / 2, &moved, nullptr)) << GetLastError();
    EXPECT_EQ(moved, kMiB / 2);
    EXPECT_TRUE(CloseHandle(file));

    EXPECT_EQ(std::filesystem::file_size(name), kMiB);

    file = OpenForRead(name, extraFlags);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_TRUE(ReadFile(file, in, kMiB, &moved, nullptr)) << GetLastError();
    EXPECT_EQ(moved, kMiB);
    EXPECT_EQ(std::memcmp(in, out, kMiB), 0);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_TRUE(DeleteFileA(name.c_str()));
    VirtualFree(out, 0, MEM_RELEASE);
    VirtualFree(in, 0, MEM_RELEASE);
}

TEST(KernelFiles, UnbufferedRoundTripInTheBuildTree)
{
    TempFolder folder("kernel-files-", OnDisk);
    ASSERT_FALSE(folder.path().empty());
    RoundTripMebibyte(folder.path().string(), 0);
    RoundTripMebibyte(folder.path().string(), FILE_FLAG_WRITE_THROUGH);
}

#ifndef _WIN32
TEST(KernelFiles, UnbufferedRoundTripOnTmpfs)
{
    TempFolder folder("pelorix-kernel-", "/dev/shm");
    if (folder.path().empty()) GTEST_SKIP() << "no /dev/shm to write to";
    RoundTripMebibyte(folder.path().string(), 0);
    RoundTripMebibyte(folder.path().string(), FILE_FLAG_WRITE_THROUGH);
}

TEST(KernelFiles, UnbufferedRoundTripWhereODirectIsRefused)
{
    RamfsFolder folder;
    if (!folder.mounted) GTEST_SKIP() << "mounting a ramfs needs root (CAP_SYS_ADMIN)";
    RoundTripMebibyte(folder.path().string(), 0);
    RoundTripMebibyte(folder.path().string(), FILE_FLAG_WRITE_THROUGH);
}

// The open(2) flags the kernel holds for the descriptor open on path, read from
// /proc/self/fdinfo; -1 when no descriptor of this process names the file.
int DescriptorFlags(const std::string &path)
{
    char wanted[PATH_MAX];
    if (realpath(path.c_str(), wanted) == nullptr) return -1;
    for (int fd = 0; fd < 1024; ++fd) {
        char link[PATH_MAX];
        std::string entry = "/proc/self/fd/" + std::to_string(fd);
        ssize_t length = readlink(entry.c_str(), link, sizeof link - 1);
        if (length <= 0) continue;
        link[length] = '\0';
        if (std::strcmp(link, wanted) != 0) continue;
        std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
        std::string key, value;
        while (info >> key >> value)
            if (key == "flags:") return static_cast<int>(std::stol(value, nullptr, 8));
    }
    return -1;
}

// Whether the folder's file system takes O_DIRECT at all (tmpfs before Linux 6.6 does not).
bool TakesDirectTransfers(const std::string &folder)
{
    std::string probe = folder + "/probe";
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_DIRECT, 0666);
    if (fd >= 0) close(fd);
    unlink(probe.c_str());
    return fd >= 0;
}

// What the flags ask of the kernel: no page cache, and each write on disk before it returns.
TEST(KernelFiles, UnbufferedAndWriteThroughReachTheDescriptor)
{
    TempFolder folder("kernel-files-", OnDisk);
    ASSERT_FALSE(folder.path().empty());
    const bool direct = TakesDirectTransfers(folder.path().string());
    std::string name = folder.File("flags.bmp");
    struct Case {
        const char *what;
        DWORD flags;
        bool unbuffered, writeThrough;
    } cases[] = {
        {"plain", FILE_ATTRIBUTE_NORMAL, false, false},
        {"unbuffered", FILE_FLAG_NO_BUFFERING, true, false},
        {"write-through", FILE_FLAG_WRITE_THROUGH, false, true},
        {"unbuffered write-through", FILE_FLAG_NO_BUFFERING | FILE_FLAG_WRITE_THROUGH, true, true},
    };
    for (const Case &c : cases) {
        for (DWORD access : {DWORD{GENERIC_WRITE}, DWORD{GENERIC_READ}}) {
            DWORD disposition = access == GENERIC_WRITE ? CREATE_ALWAYS : OPEN_EXISTING;
            HANDLE file = CreateFileA(name.c_str(), access, 0, nullptr, disposition, c.flags, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.what << ": " << GetLastError();
            int flags = DescriptorFlags(name);
            CloseHandle(file);
            const char *way = access == GENERIC_WRITE ? "for writing" : "for reading";
            ASSERT_NE(flags, -1) << c.what << " " << way << ": no descriptor names the file";
            EXPECT_EQ((flags & O_DIRECT) != 0, c.unbuffered && direct) << c.what << " " << way;
            EXPECT_EQ((flags & O_DSYNC) == O_DSYNC, c.writeThrough) << c.what << " " << way;
        }
    }
}

// In this process from now on, the kernel refuses every open with O_DIRECT as a file system
// without it does (EINVAL), so the buffered fallback shows on an ordinary disk.
bool RefuseDirectOpens()
{
    struct sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_DIRECT, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog filter = {sizeof program / sizeof program[0], program};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Pages of the file's first length bytes that sit in the page cache.
long CachedPages(const std::string &name, size_t length)
{
    int fd = open(name.c_str(), O_RDONLY);
    void *map = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED) return -1;
    std::vector<unsigned char> pages((length + 4095) / 4096);
    long cached = mincore(map, length, pages.data()) == 0 ? 0 : -1;
    for (unsigned char page : pages)
        cached += cached >= 0 && (page & 1);
    munmap(map, length);
    return cached;
}

// A fallback handle must leave what an unbuffered one leaves: after each write the data is on
// disk and not in the page cache (a dirty page cannot be dropped), and after a read too.
TEST(KernelFiles, FallbackTransfersLeaveNothingInThePageCache)
{
    TempFolder folder("kernel-files-", OnDisk);
    ASSERT_FALSE(folder.path().empty());
    struct statfs volume {};
    ASSERT_EQ(statfs(folder.path().c_str(), &volume), 0);
    if (volume.f_type == TMPFS_MAGIC || volume.f_type == RAMFS_MAGIC)
        GTEST_SKIP() << "the build tree is in memory: its pages are the file, there is no disk to put them on";
    std::string name = folder.File("fallback.bmp");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!RefuseDirectOpens()) _exit(10);
        auto *block = static_cast<BYTE *>(VirtualAlloc(nullptr, kMiB, MEM_COMMIT, PAGE_READWRITE));
        std::memset(block, 0x5a, kMiB);
        DWORD moved = 0;
        HANDLE file = OpenForWrite(name, 0);
        if (file == INVALID_HANDLE_VALUE) _exit(11);
        if ((DescriptorFlags(name) & O_DIRECT) != 0) _exit(12);  // the filter did not bite
        if (!WriteFile(file, block, kMiB, &moved, nullptr) || moved != kMiB) _exit(13);
        if (CachedPages(name, kMiB) != 0) _exit(14);
        CloseHandle(file);
        file = OpenForRead(name, 0);
        if (file == INVALID_HANDLE_VALUE) _exit(15);
        if (!ReadFile(file, block, kMiB, &moved, nullptr) || moved != kMiB) _exit(16);
        if (CachedPages(name, kMiB) != 0) _exit(17);
        _exit(CloseHandle(file) ? 0 : 18);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "no seccomp filter in this process";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the _exit codes of the child (14: the write stayed in the page cache)";
}

// The fallback reopens after the file system may already have created the file; CREATE_NEW
// must still succeed for a new name and still refuse an existing one.
TEST(KernelFiles, CreateNewWhereODirectIsRefused)
{
    RamfsFolder folder;
    if (!folder.mounted) GTEST_SKIP() << "mounting a ramfs needs root (CAP_SYS_ADMIN)";
    std::string name = folder.File("new.bmp");
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_NO_BUFFERING, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    CloseHandle(file);
    EXPECT_EQ(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_NO_BUFFERING, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
}

#endif

TEST(KernelFiles, OpenErrorsCarryWindowsCodes)
{
    TempFolder folder("kernel-files-", OnDisk);
    std::string missing = folder.File("missing.bmp");
    struct Case {
        const char *what;
        std::string name;
        DWORD access;
        DWORD disposition;
        DWORD code;
    } cases[] = {
        {"missing file", missing, GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"missing file, truncate", missing, GENERIC_WRITE, TRUNCATE_EXISTING, ERROR_FILE_NOT_FOUND},
        {"missing folder", folder.File("none/missing.bmp"), GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {"missing folder, create", folder.File("none/new.bmp"), GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {"directory for reading", folder.path().string(), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"directory for writing", folder.path().string(), GENERIC_WRITE, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {"unknown disposition", missing, GENERIC_READ, 9, ERROR_INVALID_PARAMETER},
    };
    for (const Case &c : cases) {
        for (DWORD flags : {DWORD{FILE_ATTRIBUTE_NORMAL}, DWORD{FILE_FLAG_NO_BUFFERING}}) {
            SetLastError(0);
            EXPECT_EQ(CreateFileA(c.name.c_str(), c.access, 0, nullptr, c.disposition, flags, nullptr),
                      INVALID_HANDLE_VALUE)
                << c.what;
            EXPECT_EQ(GetLastError(), c.code) << c.what << " flags " << std::hex << flags;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a failed open must not leave a file";
}

// "The calling process must open the file with the GENERIC_WRITE bit set" to truncate it
// (CreateFile, TRUNCATE_EXISTING): without it the open fails and the file keeps its bytes.
TEST(KernelFiles, TruncateNeedsWriteAccess)
{
    TempFolder folder("kernel-files-", OnDisk);
    std::string name = folder.File("kept.bmp");
    std::ofstream(name) << "old";
    ASSERT_EQ(testfiles::ReadAll(name), "old");
    for (DWORD flags : {DWORD{FILE_ATTRIBUTE_NORMAL}, DWORD{FILE_FLAG_NO_BUFFERING}}) {
        SetLastError(0);
        HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, TRUNCATE_EXISTING, flags, nullptr);
        EXPECT_EQ(file, INVALID_HANDLE_VALUE) << std::hex << flags;
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER) << std::hex << flags;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        EXPECT_EQ(std::filesystem::file_size(name), 3u);
    }
}

TEST(KernelFiles, DispositionsCreateTruncateAndReport)
{
    TempFolder folder("kernel-files-", OnDisk);
    std::string name = folder.File("disp.bmp");
    BYTE bytes[100] = {1, 2, 3};
    DWORD moved = 0;

    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    EXPECT_TRUE(WriteFile(file, bytes, sizeof bytes, &moved, nullptr));
    CloseHandle(file);

    // An existing file: CREATE_ALWAYS truncates and says it existed; OPEN_ALWAYS keeps it.
    file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    CloseHandle(file);
    EXPECT_EQ(std::filesystem::file_size(name), 100u);

    file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    CloseHandle(file);
    EXPECT_EQ(std::filesystem::file_size(name), 0u);

    EXPECT_EQ(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
}

TEST(KernelFiles, ReadAtEndOfFileSucceedsShort)
{
    TempFolder folder("kernel-files-", OnDisk);
    std::string name = folder.File("short.bmp");
    auto *block = static_cast<BYTE *>(VirtualAlloc(nullptr, 2 * kMiB, MEM_COMMIT, PAGE_READWRITE));
    std::memset(block, 0x5a, 4096);
    DWORD moved = 0;
    HANDLE file = OpenForWrite(name, 0);
    ASSERT_TRUE(WriteFile(file, block, 4096, &moved, nullptr));
    CloseHandle(file);

    for (DWORD flags : {DWORD{0}, DWORD{FILE_FLAG_NO_BUFFERING}}) {
        file = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, flags, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(ReadFile(file, block, kMiB, &moved, nullptr)) << GetLastError();
        EXPECT_EQ(moved, 4096u);
        EXPECT_TRUE(ReadFile(file, block, kMiB, &moved, nullptr)) << GetLastError();
        EXPECT_EQ(moved, 0u);
        CloseHandle(file);
    }
    VirtualFree(block, 0, MEM_RELEASE);
}

// An unbuffered handle moves whole sectors only: "File access sizes ... must be for a number of
// bytes that is an integer multiple of the volume sector size" (File Buffering).
TEST(KernelFiles, UnbufferedTransferOfAPartSectorIsRefused)
{
    TempFolder folder("kernel-files-", OnDisk);
    auto *block = static_cast<BYTE *>(VirtualAlloc(nullptr, 8192, MEM_COMMIT, PAGE_READWRITE));
    HANDLE file = OpenForWrite(folder.File("align.bmp"), 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD moved = 1;
    EXPECT_FALSE(WriteFile(file, block, 1000, &moved, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_EQ(moved, 0u);
    EXPECT_TRUE(WriteFile(file, block, 4096, &moved, nullptr)) << GetLastError();
    CloseHandle(file);
    VirtualFree(block, 0, MEM_RELEASE);
}

#ifndef _WIN32
// The buffer's address must be sector-aligned too; Windows leaves that to the disk ("this
// requirement may not be enforced"), and a descriptor with O_DIRECT enforces it.
TEST(KernelFiles, UnbufferedTransferFromAnUnalignedBufferIsRefused)
{
    TempFolder folder("kernel-files-", OnDisk);
    auto *block = static_cast<BYTE *>(VirtualAlloc(nullptr, 8192, MEM_COMMIT, PAGE_READWRITE));
    HANDLE file = OpenForWrite(folder.File("align.bmp"), 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD moved = 1;
    EXPECT_FALSE(WriteFile(file, block + 1, 4096, &moved, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_EQ(moved, 0u);
    CloseHandle(file);
    VirtualFree(block, 0, MEM_RELEASE);
}
#endif

TEST(KernelFiles, TransfersNeedTheRightAccessAndAValidHandle)
{
    TempFolder folder("kernel-files-", OnDisk);
    BYTE byte = 0;
    DWORD moved = 0;
    HANDLE file = CreateFileA(folder.File("a").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_FALSE(ReadFile(file, &byte, 1, &moved, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    CloseHandle(file);
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_FALSE(WriteFile(INVALID_HANDLE_VALUE, &byte, 1, &moved, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

TEST(KernelFiles, DeleteFile)
{
    TempFolder folder("kernel-files-", OnDisk);
    std::string name = folder.File("gone.bmp");
    CloseHandle(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    EXPECT_TRUE(DeleteFileA(name.c_str()));
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_FALSE(DeleteFileA(name.c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA(folder.path().string().c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
}

// A file nobody may write is a read-only file: DeleteFile refuses it, even to root.
TEST(KernelFiles, DeleteFileRefusesReadOnlyFile)
{
    TempFolder folder("kernel-files-", OnDisk);
    std::string name = folder.File("kept.bmp");
    CloseHandle(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_EQ(chmod(name.c_str(), 0444), 0);
    EXPECT_FALSE(DeleteFileA(name.c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::exists(name));
    ASSERT_EQ(chmod(name.c_str(), 0644), 0);
    EXPECT_TRUE(DeleteFileA(name.c_str()));
}

// A read-only file is refused to every user, root too: only reading it is allowed, and the bytes
// stay as they were.
TEST(KernelFiles, CreateFileRefusesToChangeAReadOnlyFile)
{
    TempFolder folder("kernel-files-", OnDisk);
    std::string name = folder.File("kept.bmp");
    std::ofstream(name) << "old";
    ASSERT_EQ(testfiles::ReadAll(name), "old");
    ASSERT_EQ(chmod(name.c_str(), 0444), 0);
    struct Case {
        const char *what;
        DWORD access;
        DWORD disposition;
        DWORD code;  // ERROR_SUCCESS: opens
    } cases[] = {
        {"replace", GENERIC_WRITE, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {"replace, read access", GENERIC_READ, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {"truncate", GENERIC_WRITE, TRUNCATE_EXISTING, ERROR_ACCESS_DENIED},
        {"open to write", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"open always to read and write", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, ERROR_ACCESS_DENIED},
        {"create new", GENERIC_WRITE, CREATE_NEW, ERROR_FILE_EXISTS},
        {"open to read", GENERIC_READ, OPEN_EXISTING, ERROR_SUCCESS},
    };
    for (const Case &c : cases) {
        for (DWORD flags : {DWORD{FILE_ATTRIBUTE_NORMAL}, DWORD{FILE_FLAG_NO_BUFFERING}}) {
            HANDLE file = CreateFileA(name.c_str(), c.access, 0, nullptr, c.disposition, flags, nullptr);
            DWORD code = GetLastError();
            if (file != INVALID_HANDLE_VALUE) {
                CloseHandle(file);
                code = ERROR_SUCCESS;
            }
            EXPECT_EQ(code, c.code) << c.what << " flags " << std::hex << flags;
            struct stat facts {};
            ASSERT_EQ(stat(name.c_str(), &facts), 0);
            EXPECT_EQ(facts.st_size, 3) << c.what;
            EXPECT_EQ(facts.st_mode & 0777, 0444u) << c.what;
        }
    }
    ASSERT_EQ(chmod(name.c_str(), 0644), 0);
}

#ifndef _WIN32
// Past a file size limit the write must fail as a full disk, not kill the process with SIGXFSZ.
TEST(KernelFiles, FileSizeLimitFailsWriteAsDiskFull)
{
    TempFolder folder("kernel-files-", OnDisk);
    std::string name = folder.File("limit.bmp");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{kMiB, kMiB};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        auto *block = static_cast<BYTE *>(VirtualAlloc(nullptr, 2 * kMiB, MEM_COMMIT, PAGE_READWRITE));
        HANDLE file = OpenForWrite(name, 0);
        if (file == INVALID_HANDLE_VALUE) _exit(11);
        DWORD moved = 0;
        if (WriteFile(file, block, 2 * kMiB, &moved, nullptr)) _exit(12);
        if (GetLastError() != ERROR_DISK_FULL) _exit(13);
        if (moved != kMiB) _exit(14);  // the part below the limit was written
        _exit(CloseHandle(file) ? 0 : 15);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the _exit codes of the child";
}

TEST(KernelFiles, OpenFilesAreCounted)
{
    TempFolder folder("kernel-files-", OnDisk);
    long before = layer::LiveCount(layer::Kind::File);
    HANDLE file = CreateFileA(folder.File("c").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(layer::LiveCount(layer::Kind::File), before + 1);
    CreateFileA(folder.File("missing").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(layer::LiveCount(layer::Kind::File), before + 1);
    CloseHandle(file);
    EXPECT_EQ(layer::LiveCount(layer::Kind::File), before);
}

// A handle given over to a C stream is the stream's: the descriptor works, the handle is gone.
TEST(KernelFiles, HandedOverDescriptorLeavesTheHandle)
{
    TempFolder folder("kernel-files-", OnDisk);
    long before = layer::LiveCount(layer::Kind::File);
    HANDLE file = CreateFileA(folder.File("h").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    int fd = layer::HandOverDescriptor(file);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(layer::LiveCount(layer::Kind::File), before);
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(write(fd, "abc", 3), 3);
    EXPECT_EQ(close(fd), 0);
    EXPECT_EQ(layer::HandOverDescriptor(INVALID_HANDLE_VALUE), -1);
    file = CreateFileA(folder.File("h").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size = {};
    EXPECT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 3);
    CloseHandle(file);
    EXPECT_FALSE(GetFileSizeEx(file, &size));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

struct LinkOpen {
    const char *what;
    DWORD access;
    DWORD disposition;
    DWORD flags;
    DWORD code;  // ERROR_SUCCESS: opens, through the link
};

// Opens name as c says; the code of the result (ERROR_SUCCESS when it opened).
DWORD OpenAs(const std::string &name, const LinkOpen &c)
{
    HANDLE file = CreateFileA(name.c_str(), c.access, 0, nullptr, c.disposition, c.flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return ERROR_SUCCESS;
}

// With FILE_FLAG_OPEN_REPARSE_POINT the name itself is opened, never what a link points to:
// a link is refused (Windows would open the link; POSIX cannot) and CREATE_NEW finds the name
// taken, even where the link points at nothing.
TEST(KernelFiles, OpenReparsePointNeverReachesALinksTarget)
{
    TempFolder folder("kernel-files-", OnDisk);
    const std::string target = folder.File("target.txt"), link = folder.File("link.bmp"),
                      dangling = folder.File("dangling.bmp"), nowhere = folder.File("nowhere.txt");
    std::ofstream(target) << "the target's";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(symlink(nowhere.c_str(), dangling.c_str()), 0);
    const DWORD own = FILE_FLAG_OPEN_REPARSE_POINT;
    const LinkOpen cases[] = {
        {"read", GENERIC_READ, OPEN_EXISTING, own, ERROR_ACCESS_DENIED},
        {"replace", GENERIC_WRITE, CREATE_ALWAYS, own, ERROR_ACCESS_DENIED},
        {"replace unbuffered", GENERIC_WRITE, CREATE_ALWAYS, own | FILE_FLAG_NO_BUFFERING, ERROR_ACCESS_DENIED},
        {"open always", GENERIC_WRITE, OPEN_ALWAYS, own, ERROR_ACCESS_DENIED},
        {"create new", GENERIC_WRITE, CREATE_NEW, own, ERROR_FILE_EXISTS},
        {"create new, following", GENERIC_WRITE, CREATE_NEW, 0, ERROR_FILE_EXISTS},
    };
    for (const LinkOpen &c : cases) {
        EXPECT_EQ(OpenAs(link, c), c.code) << c.what;
        EXPECT_EQ(testfiles::ReadAll(target), "the target's") << c.what;
        EXPECT_EQ(OpenAs(dangling, c), c.code) << c.what << ", a link to nothing";
        EXPECT_EQ(access(nowhere.c_str(), F_OK), -1) << c.what << ": created through the link";
    }
}

// Windows lets only administrators make links, so a link there is one a program may follow.
// Here anyone may plant one: it is followed only when it is the user's own or root's.
TEST(KernelFiles, ALinkOfAnotherUserIsNotFollowed)
{
    if (geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to make";
    TempFolder folder("kernel-files-", OnDisk);
    const std::string target = folder.File("target.txt"), link = folder.File("link.txt");
    std::ofstream(target) << "root's";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    const LinkOpen cases[] = {
        {"read", GENERIC_READ, OPEN_EXISTING, 0, ERROR_ACCESS_DENIED},
        {"append", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, 0, ERROR_ACCESS_DENIED},
        {"replace", GENERIC_WRITE, CREATE_ALWAYS, 0, ERROR_ACCESS_DENIED},
        {"create new", GENERIC_WRITE, CREATE_NEW, 0, ERROR_FILE_EXISTS},
    };
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
    for (const LinkOpen &c : cases) {
        EXPECT_EQ(OpenAs(link, c), c.code) << c.what;
        EXPECT_EQ(testfiles::ReadAll(target), "root's") << c.what;
    }
    ASSERT_EQ(lchown(link.c_str(), 0, 0), 0);
    EXPECT_EQ(OpenAs(link, cases[0]), (DWORD)ERROR_SUCCESS) << "root's own link";
}

// A FIFO, socket or device has no counterpart among the files of a Windows folder: refused as
// a folder is, and at once, not after waiting for the other end.
TEST(KernelFiles, AFifoIsRefusedWithoutWaiting)
{
    TempFolder folder("kernel-files-", OnDisk);
    const std::string fifo = folder.File("fifo.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    const LinkOpen cases[] = {
        {"read", GENERIC_READ, OPEN_EXISTING, 0, ERROR_ACCESS_DENIED},
        {"write", GENERIC_WRITE, OPEN_EXISTING, 0, ERROR_ACCESS_DENIED},
        {"replace", GENERIC_WRITE, CREATE_ALWAYS, FILE_FLAG_NO_BUFFERING, ERROR_ACCESS_DENIED},
        {"append", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, 0, ERROR_ACCESS_DENIED},
    };
    for (const LinkOpen &c : cases)
        EXPECT_EQ(OpenAs(fifo, c), c.code) << c.what;
    EXPECT_EQ(OpenAs("/dev/null", cases[0]), (DWORD)ERROR_ACCESS_DENIED);
}

// A lock belongs to its handle, as on Windows: a second handle of the file, in this process or
// another, cannot take the range until the first is closed.
TEST(KernelFiles, LockFileExKeepsEveryOtherHandleOut)
{
    TempFolder folder("kernel-files-", OnDisk);
    const std::string name = folder.File("locked.txt");
    auto open = [&] {
        return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    OVERLAPPED farByte = {};
    farByte.OffsetHigh = 0x40000000;
    const DWORD exclusiveNow = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;
    HANDLE first = open(), second = open();
    ASSERT_TRUE(LockFileEx(first, exclusiveNow, 0, 1, 0, &farByte)) << GetLastError();
    EXPECT_FALSE(LockFileEx(second, exclusiveNow, 0, 1, 0, &farByte));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_LOCK_VIOLATION);
    EXPECT_FALSE(LockFileEx(second, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &farByte)) << "a shared lock conflicts too";

    pid_t child = fork();
    if (child == 0) {
        HANDLE other = open();
        _exit(!LockFileEx(other, exclusiveNow, 0, 1, 0, &farByte) && GetLastError() == ERROR_LOCK_VIOLATION ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process took the lock";

    CloseHandle(first);
    EXPECT_TRUE(LockFileEx(second, exclusiveNow, 0, 1, 0, &farByte)) << GetLastError();
    EXPECT_FALSE(LockFileEx(second, exclusiveNow, 0, 0, 0, &farByte));  // no range
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(LockFileEx(second, exclusiveNow, 0, 1, 0, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    CloseHandle(second);
    EXPECT_FALSE(LockFileEx(second, exclusiveNow, 0, 1, 0, &farByte));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
}

#endif

}  // namespace
