// The memory cap on Linux: the process moves itself into a memory cgroup of its own (v2
// memory.max, v1 memory.limit_in_bytes; swap as the system allows) and the group is removed
// again on every way out: at exit by the process itself, after a signal or a kill by a small
// watcher process that stays outside the group, waits for the program to be gone and deletes
// the files a kill left, and where both were killed at once, by the next capped start. In v1 the
// watcher also holds the program at its cap when the kernel would end it (memoryrelief_posix.cpp).
#include "system/memorycap.h"
#include "system/memorycap_posix.h"

#include "platform/posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// How long the watcher tries to remove the group while the program's last exits finish.
constexpr int RemoveAttempts = 250;
constexpr useconds_t RemoveRetryMicroseconds = 20000;

// Set by CapPhysicalMemory, read at exit.
std::string OwnGroup;
std::string FormerGroup;
unsigned long long CapBytes;  // 0 while no cap is set

bool HasWord(const std::string &list, const char *word)
{
    return (',' + list + ',').find(std::string(",") + word + ",") != std::string::npos;
}

}  // namespace

int WriteCgroupFile(const std::string &path, const std::string &text)
{
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = write(fd, text.data(), text.size()) == (ssize_t)text.size() ? 0 : errno;
    close(fd);
    return err;
}

namespace {

std::string Joined(const std::string &mount, const std::string &path) { return path == "/" ? mount : mount + path; }

// The parent of the group, with the memory controller switched on for its children in v2 where
// it is not yet; the errno of a refusal.
int PrepareParent(const MemoryHierarchy &h, const std::string &parent)
{
    if (h.v1) return 0;
    std::ifstream subtree(parent + "/cgroup.subtree_control");
    std::string enabled;
    std::getline(subtree, enabled);
    std::istringstream words(enabled);
    std::string word;
    while (words >> word)
        if (word == "memory") return 0;
    return WriteCgroupFile(parent + "/cgroup.subtree_control", "+memory");
}

// A process outside the group that removes it once the program has ended, however it ended:
// the end of the pipe that only the program holds closes with it. It deletes the files the
// program made and a kill kept it from deleting, then the group. In v1 it holds the program at
// its cap of bytes meanwhile.
void StartWatcher(const std::string &group, bool v1, unsigned long long bytes)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;  // then only a normal exit removes the group
    // Where no shared table can be had, the next start deletes what a kill leaves.
    (void)layer::ShareCreatedFilesWithChildren();
    int oomEvent = v1 ? ArmOomRelief(group) : -1;
    pid_t watcher = fork();
    if (watcher == 0) {
        setpgid(0, 0);  // out of the terminal's process group: Ctrl-C and Ctrl-Z are not for it
        // None of the program's handlers: a stop signal sent to the watcher must not act for the program.
        for (int sig = 1; sig < NSIG; ++sig)
            signal(sig, SIG_DFL);
        // It bears the program's name, so "pkill pelrx" and "killall pelrx" reach it too: the
        // terminating signals are the program's to act on, and the watcher outlives it.
        for (int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU})
            signal(sig, SIG_IGN);
        // Out of the way first, so that no dup2 below closes one that is still to be moved.
        int end = fcntl(ends[0], F_DUPFD, 10);
        int event = oomEvent >= 0 ? fcntl(oomEvent, F_DUPFD, 10) : -1;
        int null = open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd)
            dup2(null, fd);
        dup2(end, 3);
        if (event >= 0) event = dup2(event, 4);
        close_range(5, ~0U, 0);  // holds nothing of the program's: no pipe of a caller stays open
        WatchUntilProgramEnds(3, event, group, bytes);
        layer::DeleteCreatedFiles();
        for (int i = 0; i < RemoveAttempts && rmdir(group.c_str()) != 0 && errno == EBUSY; ++i)
            usleep(RemoveRetryMicroseconds);
        _exit(0);
    }
    close(ends[0]);
    if (watcher < 0) {
        close(ends[1]);
        if (oomEvent >= 0) DisarmOomRelief(group, oomEvent);  // nobody would give a waiting program room
    } else if (oomEvent >= 0) {
        close(oomEvent);
    }
}

// A normal exit leaves the group and removes it at once, so that it is gone when the shell
// sees the exit status.
void LeaveOwnGroup()
{
    WriteCgroupFile(FormerGroup + "/cgroup.procs", std::to_string(getpid()));
    rmdir(OwnGroup.c_str());
}

std::string ReadWhole(const char *path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ParentPath(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

}  // namespace

MemoryHierarchy FindMemoryHierarchy(const std::string &mountinfo, const std::string &procSelfCgroup)
{
    MemoryHierarchy v1, v2;
    v1.v1 = true;
    std::istringstream mounts(mountinfo);
    std::string line;
    while (std::getline(mounts, line)) {
        size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        std::istringstream before(line.substr(0, dash)), after(line.substr(dash + 3));
        std::string id, parent, device, root, mountPoint, fsType, source, options;
        before >> id >> parent >> device >> root >> mountPoint;
        after >> fsType >> source >> options;
        if (fsType == "cgroup" && HasWord(options, "memory"))
            v1.mount = mountPoint;
        else if (fsType == "cgroup2")
            v2.mount = mountPoint;
    }
    std::istringstream groups(procSelfCgroup);
    while (std::getline(groups, line)) {
        size_t first = line.find(':'), second = line.find(':', first + 1);
        if (second == std::string::npos) continue;
        std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        if (HasWord(controllers, "memory"))
            v1.path = path;
        else if (line.rfind("0::", 0) == 0)
            v2.path = path;
    }
    if (!v1.mount.empty() && !v1.path.empty()) return v1;
    if (!v2.mount.empty() && !v2.path.empty()) return v2;
    return MemoryHierarchy{};
}

std::string RefusalText(int megabytes, const MemoryHierarchy &h, const std::string &where, int err)
{
    std::string why;
    if (h.mount.empty())
        why = "no memory cgroup controller is mounted";
    else if (err == EACCES || err == EPERM || err == EROFS)
        why = "this user may not make a memory cgroup under " + where + " (" + std::strerror(err) + ")";
    else
        why = "no memory cgroup could be made under " + where + " (" + std::strerror(err) + ")";
    // The properties of a systemd scope are named after the hierarchy's limit files.
    const char *scope = h.v1 ? "sudo systemd-run --scope -p MemoryLimit=" : "systemd-run --user --scope -p MemoryMax=";
    return "RAMCAP " + std::to_string(megabytes) + ": " + why + ". The same cap: " + scope + std::to_string(megabytes) +
           "M pelrx ... (the other parameters, without RAMCAP), or run the same command as root (sudo pelrx ...).";
}

void LowerStatusToCap(MEMORYSTATUSEX *status, unsigned long long cap)
{
    if (status->ullTotalPhys <= cap) return;
    DWORDLONG room = status->ullTotalPhys - cap;
    status->ullTotalPhys = cap;
    status->ullAvailPhys -= std::min(status->ullAvailPhys, room);
    status->ullTotalPageFile -= std::min(status->ullTotalPageFile, room);
    status->ullAvailPageFile -= std::min(status->ullAvailPageFile, room);
    status->dwMemoryLoad = (DWORD)(100 * (cap - status->ullAvailPhys) / cap);
}

void RemoveGroupsOfEndedRuns(const std::string &parent)
{
    DIR *folder = opendir(parent.c_str());
    if (!folder) return;
    while (dirent *entry = readdir(folder)) {
        const char *name = entry->d_name;
        if (std::strncmp(name, "pelrx-", 6) != 0 || !name[6] ||
            std::strspn(name + 6, "0123456789") != std::strlen(name + 6))
            continue;
        long pid = std::strtol(name + 6, nullptr, 10);
        // Only where that process is gone; a group with a process in it refuses rmdir anyway.
        if (pid > 0 && pid != getpid() && kill((pid_t)pid, 0) != 0 && errno == ESRCH)
            rmdir((parent + "/" + name).c_str());
    }
    closedir(folder);
}

std::string OwnGroupParent(const MemoryHierarchy &h)
{
    if (h.mount.empty()) return "";
    return Joined(h.mount, h.v1 ? h.path : ParentPath(h.path));
}

bool CapPhysicalMemory(int megabytes, char *refusal, size_t size)
{
    MemoryHierarchy h = FindMemoryHierarchy(ReadWhole("/proc/self/mountinfo"), ReadWhole("/proc/self/cgroup"));
    std::string parent = OwnGroupParent(h);
    int err = h.mount.empty() ? ENOENT : PrepareParent(h, parent);
    if (!err) RemoveGroupsOfEndedRuns(parent);
    std::string group = parent + "/pelrx-" + std::to_string(getpid());
    if (!err && mkdir(group.c_str(), 0755) != 0) err = errno;
    if (err) {
        std::snprintf(refusal, size, "%s", RefusalText(megabytes, h, parent, err).c_str());
        return false;
    }
    // Never more than the process has now: a v2 sibling group would escape its own group's limit.
    MEMORYSTATUSEX status = {};
    ReadMemoryStatus(&status);
    unsigned long long bytes = std::min<unsigned long long>((unsigned long long)megabytes << 20, status.ullTotalPhys);
    err = WriteCgroupFile(group + (h.v1 ? "/memory.limit_in_bytes" : "/memory.max"), std::to_string(bytes));
    if (!err) {
        StartWatcher(group, h.v1, bytes);
        err = WriteCgroupFile(group + "/cgroup.procs", std::to_string(getpid()));
    }
    if (err) {
        rmdir(group.c_str());
        std::snprintf(refusal, size, "%s", RefusalText(megabytes, h, parent, err).c_str());
        return false;
    }
    OwnGroup = group;
    FormerGroup = Joined(h.mount, h.path);
    CapBytes = bytes;
    std::atexit(LeaveOwnGroup);
    return true;
}

bool MemoryIsCapped() { return CapBytes != 0; }

// The layer reads the figures of the process's own cgroup, which the cap has made the capped
// machine's; room the watcher gives over the cap for a moment is no part of that machine.
void ReadMemoryStatus(MEMORYSTATUSEX *status)
{
    status->dwLength = sizeof *status;
    GlobalMemoryStatusEx(status);
    if (CapBytes) LowerStatusToCap(status, CapBytes);
}
