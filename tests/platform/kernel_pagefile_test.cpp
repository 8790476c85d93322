// The layer's own page file: its figures, its blocks as ranges of one unnamed file that grows
// and shrinks with them, a full disk, a kill, and (as root) a memory cgroup paging to it.
//
// Once set up, a page file backs every later commit of the process, so each live case runs in
// a child process of its own.
#include "platform/kernel/memoryfigures.h"
#include "platform/posix.h"
#include "tests/platform/realcgroup.h"
#include "tests/testfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGiB = uint64_t{1} << 30;

// The folder of the live cases: on the disk of the build, since a folder in memory (a /tmp on
// tmpfs) is refused as a page file's place.
std::string PageFileFolder;

// Runs body in a forked child and gives its exit code (128 + the signal when one ended it).
int InChild(int (*body)())
{
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The page file's descriptor, found among the process's own: a file of the folder without a name.
int PageFileDescriptor()
{
    DIR *fds = opendir("/proc/self/fd");
    if (!fds) return -1;
    int found = -1;
    while (dirent *entry = readdir(fds)) {
        char target[4096];
        std::string link = std::string("/proc/self/fd/") + entry->d_name;
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = 0;
        std::string path(target);
        if (path.rfind(PageFileFolder + "/", 0) == 0 && path.find("(deleted)") != std::string::npos)
            found = std::atoi(entry->d_name);
    }
    closedir(fds);
    return found;
}

bool FolderIsEmpty()
{
    DIR *folder = opendir(PageFileFolder.c_str());
    if (!folder) return false;
    int names = 0;
    while (dirent *entry = readdir(folder))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++names;
    closedir(folder);
    return names == 0;
}

MEMORYSTATUSEX Status()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatusEx(&status);
    return status;
}

// A page file of its own however much swap the machine has: larger than the free swap.
uint64_t MoreThanTheSwap(uint64_t extra) { return layer::ReadMachineMemory().swapFree + extra; }

class KernelPageFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (folder_.path().empty()) GTEST_SKIP() << "no scratch folder in the working directory";
        PageFileFolder = folder_.path().string();
    }
    const testfiles::TempFolder folder_{"kernel-pagefile-", std::filesystem::current_path()};
};

// With a page file of the layer's own, the commit limit is memory, swap and the file, and what
// is charged is what was in use when it was set up plus every block since.
TEST(KernelPageFileFigures, TheFileJoinsTheCommitLimitAndEveryBlockIsCharged)
{
    struct Case {
        const char *what;
        layer::MachineMemory machine;     // total, available, swap total, swap free
        layer::CgroupMemory cgroup;       // memory limit, memory left, commit limit, commit left
        layer::PageFileFigures pageFile;  // size, in use elsewhere, committed
        uint64_t total, avail;
    } cases[] = {
        {"machine without swap", {16 * kGiB, 8 * kGiB, 0, 0}, {}, {4 * kGiB, 8 * kGiB, kGiB}, 20 * kGiB, 11 * kGiB},
        {"machine with a little swap",
         {16 * kGiB, 8 * kGiB, kGiB, kGiB},
         {},
         {4 * kGiB, 8 * kGiB, 0},
         21 * kGiB,
         13 * kGiB},
        {"capped at 256 MB",
         {24 * kGiB, 20 * kGiB, 0, 0},
         {256 * kMiB, 200 * kMiB, layer::kNoLimit, layer::kNoLimit},
         {768 * kMiB, 56 * kMiB, 300 * kMiB},
         kGiB,
         668 * kMiB},
        {"charged beyond the limit leaves none",
         {24 * kGiB, 20 * kGiB, 0, 0},
         {256 * kMiB, 0, layer::kNoLimit, layer::kNoLimit},
         {768 * kMiB, 56 * kMiB, 2 * kGiB},
         kGiB,
         0},
    };
    for (const Case &c : cases) {
        MEMORYSTATUSEX status{};
        layer::ComposeMemoryStatus(c.machine, c.cgroup, c.pageFile, kGiB, 0, &status);
        EXPECT_EQ(status.ullTotalPageFile, c.total) << c.what;
        EXPECT_EQ(status.ullAvailPageFile, c.avail) << c.what;
        EXPECT_EQ(status.ullTotalPhys, std::min(c.machine.total, c.cgroup.memoryLimit)) << c.what;
    }
}

TEST_F(KernelPageFile, CommittedBlocksAreRangesOfAnUnnamedFileThatFollowsThem)
{
    int code = InChild([] {
        MEMORYSTATUSEX before = Status();
        const uint64_t size = MoreThanTheSwap(256 * kMiB);
        layer::PageFileSetUp setUp = layer::UsePageFile(PageFileFolder.c_str(), size);
        if (setUp.backing != layer::PageFileBacking::OwnFile) return 10;
        MEMORYSTATUSEX set = Status();
        // The total grows by the file; the machine's own figures move meanwhile, so within 64 MB.
        if (set.ullTotalPageFile < before.ullTotalPageFile + size - 64 * kMiB) return 11;
        const SIZE_T block = 8 * kMiB;
        auto *a = static_cast<BYTE *>(VirtualAlloc(nullptr, block, MEM_COMMIT, PAGE_READWRITE));
        auto *b = static_cast<BYTE *>(VirtualAlloc(nullptr, block, MEM_COMMIT, PAGE_READWRITE));
        auto *c = static_cast<BYTE *>(VirtualAlloc(nullptr, block, MEM_COMMIT, PAGE_READWRITE));
        if (!a || !b || !c) return 12;
        // Every block is charged in full when committed, touched or not.
        if (Status().ullAvailPageFile != set.ullAvailPageFile - 3 * block) return 13;
        for (SIZE_T i = 0; i < block; i += 4096)
            if (a[i] || b[i] || c[i]) return 14;
        std::memset(a, 1, block);
        std::memset(b, 2, block);
        std::memset(c, 3, block);
        if (!FolderIsEmpty()) return 15;
        int fd = PageFileDescriptor();
        struct stat file {};
        if (fd < 0 || fstat(fd, &file) != 0) return 16;
        if ((file.st_mode & 0777) != 0600 || file.st_nlink != 0) return 17;
        if ((uint64_t)file.st_size != 3 * block || (uint64_t)file.st_blocks * 512 < 3 * block) return 18;
        // The middle block's disk space is given back at once, and its hole is used again.
        if (!VirtualFree(b, 0, MEM_RELEASE)) return 19;
        fstat(fd, &file);
        if ((uint64_t)file.st_blocks * 512 > 2 * block + kMiB) return 20;
        auto *d = static_cast<BYTE *>(VirtualAlloc(nullptr, block / 2, MEM_COMMIT, PAGE_READWRITE));
        if (!d || d[0] != 0 || d[block / 2 - 1] != 0) return 21;
        fstat(fd, &file);
        if ((uint64_t)file.st_size != 3 * block) return 22;
        // A bitmap's pixels are committed memory too.
        BITMAPINFOHEADER header{sizeof header, 1024, 1024, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        HBITMAP bitmap = CreateDIBitmap(nullptr, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
        if (!bitmap) return 23;
        if (Status().ullAvailPageFile != set.ullAvailPageFile - 2 * block - block / 2 - 4 * kMiB) return 24;
        if (a[block - 1] != 1 || c[0] != 3) return 25;
        if (!DeleteObject(bitmap) || !VirtualFree(a, 0, MEM_RELEASE) || !VirtualFree(c, 0, MEM_RELEASE) ||
            !VirtualFree(d, 0, MEM_RELEASE))
            return 26;
        fstat(fd, &file);
        if (file.st_size != 0 || file.st_blocks != 0) return 27;
        if (Status().ullAvailPageFile != set.ullAvailPageFile) return 28;
        return 0;
    });
    EXPECT_EQ(code, 0) << "see the return codes of the child";
}

// A page file that cannot grow refuses the commit as Windows refuses one its page file cannot
// hold, and gives back what it took for it: the next block that fits is granted.
TEST_F(KernelPageFile, AFullDiskRefusesTheCommitWithCommitmentLimit)
{
    int code = InChild([] {
        signal(SIGXFSZ, SIG_IGN);
        // The file-size limit stands in for a full disk: growing the file past it fails.
        rlimit fileSize{32 * kMiB, 32 * kMiB};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 10;
        if (layer::UsePageFile(PageFileFolder.c_str(), MoreThanTheSwap(256 * kMiB)).backing !=
            layer::PageFileBacking::OwnFile)
            return 11;
        void *first = VirtualAlloc(nullptr, 16 * kMiB, MEM_COMMIT, PAGE_READWRITE);
        if (!first) return 12;
        MEMORYSTATUSEX before = Status();
        SetLastError(0);
        if (VirtualAlloc(nullptr, 64 * kMiB, MEM_COMMIT, PAGE_READWRITE) != nullptr) return 13;
        if (GetLastError() != ERROR_COMMITMENT_LIMIT) return 14;
        if (Status().ullAvailPageFile != before.ullAvailPageFile) return 15;
        auto *next = static_cast<BYTE *>(VirtualAlloc(nullptr, 8 * kMiB, MEM_COMMIT, PAGE_READWRITE));
        if (!next) return 16;
        std::memset(next, 7, 8 * kMiB);
        return 0;
    });
    EXPECT_EQ(code, 0) << "see the return codes of the child";
}

// A file system of its own, 64 MB, mounted from an image in the working directory (root only).
class KernelPageFileOnASmallDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
        if (folder_.path().empty()) GTEST_SKIP() << "no scratch folder in the working directory";
        const std::string image = folder_.File("disk.img"), mount = folder_.File("disk");
        std::string make = "truncate -s 64M '" + image + "' && mkfs.ext4 -q '" + image + "' && mkdir '" + mount +
                           "' && mount -o loop '" + image + "' '" + mount + "' 2>&1";
        if (std::system(make.c_str()) != 0) {
            GTEST_SKIP() << "a loop-mounted ext4 cannot be made here (mkfs.ext4, mount -o loop)";
        }
        mounted_ = mount;
        PageFileFolder = mount;
    }
    void TearDown() override
    {
        if (!mounted_.empty()) {
            EXPECT_EQ(std::system(("umount '" + mounted_ + "'").c_str()), 0);
        }
    }
    const testfiles::TempFolder folder_{"kernel-pagefile-disk-", std::filesystem::current_path()};
    std::string mounted_;
};

// The disk space of a block is taken when it is committed: a commit the disk cannot hold is
// refused then, never a page of it faulted later (that would end the process with SIGBUS).
TEST_F(KernelPageFileOnASmallDisk, ACommitTheDiskCannotHoldIsRefusedAtOnce)
{
    int code = InChild([] {
        if (layer::UsePageFile(PageFileFolder.c_str(), MoreThanTheSwap(256 * kMiB)).backing !=
            layer::PageFileBacking::OwnFile)
            return 10;
        auto *first = static_cast<BYTE *>(VirtualAlloc(nullptr, 32 * kMiB, MEM_COMMIT, PAGE_READWRITE));
        if (!first) return 11;
        std::memset(first, 1, 32 * kMiB);
        SetLastError(0);
        auto *second = static_cast<BYTE *>(VirtualAlloc(nullptr, 32 * kMiB, MEM_COMMIT, PAGE_READWRITE));
        if (second) {
            std::memset(second, 2, 32 * kMiB);  // the disk is full: this faults
            return 12;
        }
        if (GetLastError() != ERROR_COMMITMENT_LIMIT) return 13;
        if (!VirtualFree(first, 0, MEM_RELEASE)) return 14;
        // The released block's space is back on the disk.
        auto *again = static_cast<BYTE *>(VirtualAlloc(nullptr, 40 * kMiB, MEM_COMMIT, PAGE_READWRITE));
        if (!again) return 15;
        std::memset(again, 3, 40 * kMiB);
        return 0;
    });
    EXPECT_EQ(code, 0) << "see the return codes of the child (135: SIGBUS)";
}

TEST_F(KernelPageFile, AFolderInMemoryIsNoPlaceForIt)
{
    struct statfs where {};
    if (statfs("/dev/shm", &where) != 0 || where.f_type != 0x01021994) GTEST_SKIP() << "/dev/shm is no tmpfs here";
    int code = InChild([] {
        layer::PageFileSetUp setUp = layer::UsePageFile("/dev/shm", MoreThanTheSwap(64 * kMiB));
        if (setUp.backing != layer::PageFileBacking::FolderInMemory) return 10;
        // Commits stay anonymous.
        void *block = VirtualAlloc(nullptr, kMiB, MEM_COMMIT, PAGE_READWRITE);
        return block && PageFileDescriptor() < 0 ? 0 : 11;
    });
    EXPECT_EQ(code, 0) << "see the return codes of the child";
}

// However the process ends, its page file goes with it: it never had a name.
TEST_F(KernelPageFile, AKilledProcessLeavesNothingInTheFolder)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        layer::UsePageFile(PageFileFolder.c_str(), MoreThanTheSwap(128 * kMiB));
        auto *block = static_cast<BYTE *>(VirtualAlloc(nullptr, 32 * kMiB, MEM_COMMIT, PAGE_READWRITE));
        if (block) std::memset(block, 5, 32 * kMiB);
        char said = block && PageFileDescriptor() >= 0 ? 'y' : 'n';
        (void)!write(ready[1], &said, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char said = 0;
    ASSERT_EQ(read(ready[0], &said, 1), 1);
    close(ready[0]);
    EXPECT_EQ(said, 'y') << "the child had no page file";
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(FolderIsEmpty());
}

constexpr uint64_t kRealLimit = 256 * kMiB;

// Inside a 256 MB cgroup without swap, 384 MB are committed, written and read back: the pages
// beyond the limit go out to the page file and come back, and the kernel kills nothing.
TEST_F(KernelPageFile, RealCgroupWithoutSwapPagesThroughThePageFile)
{
    std::string skip;
    int code = realcgroup::RunInCgroup(
        kRealLimit,
        [] {
            if (layer::UsePageFile(PageFileFolder.c_str(), 512 * kMiB).backing != layer::PageFileBacking::OwnFile)
                return 40;
            MEMORYSTATUSEX status = Status();
            if (status.ullTotalPhys != kRealLimit || status.ullTotalPageFile < kRealLimit + 512 * kMiB) return 41;
            const SIZE_T size = 128 * kMiB;
            BYTE *blocks[3];
            for (int k = 0; k < 3; ++k) {
                blocks[k] = static_cast<BYTE *>(VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE));
                if (!blocks[k]) return 42;
                for (SIZE_T at = 0; at < size; at += 4096)
                    blocks[k][at] = (BYTE)(k + at / 4096);
            }
            for (int k = 0; k < 3; ++k)
                for (SIZE_T at = 0; at < size; at += 4096)
                    if (blocks[k][at] != (BYTE)(k + at / 4096)) return 43;
            // The commit limit still binds: memory and file are nearly spoken for.
            SetLastError(0);
            if (VirtualAlloc(nullptr, 500 * kMiB, MEM_COMMIT, PAGE_READWRITE) != nullptr) return 44;
            if (GetLastError() != ERROR_NOT_ENOUGH_MEMORY) return 45;
            return 0;
        },
        &skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_EQ(code, 0) << "see the return codes of the child (137: killed)";
}

// A direct read larger than the group's memory into a block of the page file, as the load of a
// large image: the device fills page-cache pages that must be written out to make room.
constexpr const char *kDirectReadFile = "kernel-pagefile-direct-read.bin";

TEST_F(KernelPageFile, RealCgroupWithoutSwapTakesADirectReadBeyondItsLimit)
{
    std::string skip;
    int code = realcgroup::RunInCgroup(
        kRealLimit,
        [] {
            if (layer::UsePageFile(PageFileFolder.c_str(), 1024 * kMiB).backing != layer::PageFileBacking::OwnFile)
                return 30;
            const SIZE_T size = 2 * kRealLimit;
            auto *written = static_cast<BYTE *>(VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE));
            if (!written) return 31;
            const SIZE_T piece = 1 << 20;
            for (SIZE_T at = 0; at < size; at += piece)
                written[at] = (BYTE)(at / piece);
            if (!realcgroup::TransferUnbuffered(kDirectReadFile, written, size, true)) return 32;
            VirtualFree(written, 0, MEM_RELEASE);
            // Into a fresh block, as the load of an image.
            auto *loaded = static_cast<BYTE *>(VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE));
            if (!loaded) return 33;
            if (!realcgroup::TransferUnbuffered(kDirectReadFile, loaded, size, false)) return 34;
            for (SIZE_T at = 0; at < size; at += piece)
                if (loaded[at] != (BYTE)(at / piece)) return 36;
            return 0;
        },
        &skip);
    DeleteFileA(kDirectReadFile);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_EQ(code, 0) << "see the return codes of the child (137: killed)";
}

}  // namespace
