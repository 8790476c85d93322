// Real memory cgroups for the layer's tests: a child process run inside a fresh group of its
// own with a memory limit, as root only.
#pragma once

#include "platform/kernel/memoryfigures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace realcgroup {

// Where this process's memory cgroup lives, and whether a child group with a limit can be made
// there: v1 under memory/, v2 only at the root (a v2 group with processes cannot have children
// with controllers).
inline bool MemoryCgroupParent(std::string *parent, bool *v1)
{
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    while (std::getline(in, line)) {
        size_t first = line.find(':'), second = line.find(':', first + 1);
        std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        if ((',' + controllers + ',').find(",memory,") != std::string::npos) {
            *parent = "/sys/fs/cgroup/memory" + path;
            *v1 = true;
            return access((*parent + "/memory.limit_in_bytes").c_str(), W_OK) == 0;
        }
        if (controllers.empty() && line.rfind("0::", 0) == 0 && path == "/") {
            *parent = "/sys/fs/cgroup";
            *v1 = false;
            std::ifstream subtree(*parent + "/cgroup.subtree_control");
            std::string enabled;
            std::getline(subtree, enabled);
            if (enabled.find("memory") != std::string::npos) return true;
        }
    }
    return false;
}

// Runs body in a child process inside a fresh memory cgroup of limit bytes, which may not swap
// unless mayswap, and returns the child's exit code; a non-empty *skip says why no such cgroup
// can be made here.
inline int RunInCgroup(uint64_t limit, int (*body)(), std::string *skip, bool mayswap = false)
{
    std::string parent;
    bool v1 = false;
    if (geteuid() != 0) {
        *skip = "making a memory cgroup needs root";
        return -1;
    }
    if (!MemoryCgroupParent(&parent, &v1)) {
        *skip = "no writable memory cgroup hierarchy here";
        return -1;
    }
    std::string group = parent + "/pelorix-kernel-test-" + std::to_string(getpid());
    if (mkdir(group.c_str(), 0755) != 0) {
        *skip = "cannot create " + group;
        return -1;
    }
    {
        std::ofstream(group + (v1 ? "/memory.limit_in_bytes" : "/memory.max")) << limit << "\n";
    }
    // Memory plus swap no more than the memory: the machine's swap must not count here.
    std::ofstream noSwap(group + (v1 ? "/memory.memsw.limit_in_bytes" : "/memory.swap.max"));
    if (!mayswap) noSwap << (v1 ? std::to_string(limit) : "0") << "\n";
    if (!mayswap && !noSwap.flush() && layer::ParseMeminfo(layer::ReadTextFile("/proc/meminfo")).swapTotal > 0) {
        rmdir(group.c_str());
        *skip = "the machine has swap and this cgroup cannot forbid it";
        return -1;
    }
    pid_t child = fork();
    if (child == 0) {
        {
            std::ofstream procs(group + "/cgroup.procs");
            procs << getpid() << "\n";
            if (!procs.flush()) _exit(100);
        }
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    for (int attempt = 0; attempt < 50 && rmdir(group.c_str()) != 0; ++attempt)
        usleep(20000);
    EXPECT_NE(access(group.c_str(), F_OK), 0) << "could not remove " << group;
    if (!WIFEXITED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// Writes size bytes of buffer to file, or reads them back from it, unbuffered in pieces of
// 1 MiB as the program saves and loads an image; false when any piece is refused or short.
inline bool TransferUnbuffered(const char *file, BYTE *buffer, SIZE_T size, bool write)
{
    HANDLE handle =
        CreateFileA(file, write ? GENERIC_WRITE : GENERIC_READ, 0, nullptr, write ? CREATE_ALWAYS : OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_NO_BUFFERING, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const DWORD piece = 1 << 20;
    bool whole = true;
    for (SIZE_T at = 0; whole && at < size; at += piece) {
        DWORD moved = 0;
        whole = (write ? WriteFile(handle, buffer + at, piece, &moved, nullptr)
                       : ReadFile(handle, buffer + at, piece, &moved, nullptr)) &&
                moved == piece;
    }
    CloseHandle(handle);
    return whole;
}

}  // namespace realcgroup
