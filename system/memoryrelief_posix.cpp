// Holding a memory-capped process at its cap instead of letting the kernel end it.
//
// A v1 memory cgroup at its limit whose reclaim cannot free pages fast enough (pages paged back
// in while the swap device is busy, memory the commit accounting cannot refuse) kills its
// process. Windows trims a working set at its hard maximum and lets the process wait; it never
// ends it for that. So the group's OOM killer is switched off, which makes a process at the limit
// wait in its page fault, and the watcher gives it a little room for as long as the kernel needs
// to page enough out, then takes the room back (the kernel pages the process out to reach it).
#include "system/memorycap_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

// Room given at a time: a few pieces of the largest transfer or image row block.
constexpr unsigned long long ReliefStep = 8ull << 20;
// How often the watcher tries to take the room back while it is given.
constexpr int ReliefRetryMilliseconds = 50;

bool UnderOom(const std::string &group)
{
    std::ifstream control(group + "/memory.oom_control");
    std::string name;
    int value = 0;
    while (control >> name >> value)
        if (name == "under_oom") return value != 0;
    return false;
}

}  // namespace

int ArmOomRelief(const std::string &group)
{
    int event = eventfd(0, EFD_CLOEXEC);
    if (event < 0) return -1;
    int control = open((group + "/memory.oom_control").c_str(), O_RDONLY | O_CLOEXEC);
    bool armed =
        control >= 0 &&
        WriteCgroupFile(group + "/cgroup.event_control", std::to_string(event) + " " + std::to_string(control)) == 0 &&
        WriteCgroupFile(group + "/memory.oom_control", "1") == 0;
    if (control >= 0) close(control);  // the kernel keeps what it needs of the registration
    if (!armed) {
        close(event);
        return -1;
    }
    return event;
}

void DisarmOomRelief(const std::string &group, int event)
{
    WriteCgroupFile(group + "/memory.oom_control", "0");
    close(event);
}

void WatchUntilProgramEnds(int programEnd, int oomEvent, const std::string &group, unsigned long long cap)
{
    const std::string limitFile = group + "/memory.limit_in_bytes";
    unsigned long long limit = cap;
    for (;;) {
        pollfd watched[2] = {{programEnd, POLLIN, 0}, {oomEvent, POLLIN, 0}};
        int ready = poll(watched, oomEvent >= 0 ? 2 : 1, limit > cap ? ReliefRetryMilliseconds : -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || watched[0].revents) return;  // the program never writes: its end closed with it
        if (watched[1].revents & POLLIN) {
            uint64_t count;
            (void)!read(oomEvent, &count, sizeof count);
        }
        if (oomEvent < 0) continue;
        if (UnderOom(group)) {
            // A larger limit wakes the waiting process at once.
            if (WriteCgroupFile(limitFile, std::to_string(limit + ReliefStep)) == 0) limit += ReliefStep;
        } else if (limit > cap && WriteCgroupFile(limitFile, std::to_string(cap)) == 0) {
            limit = cap;  // the kernel paged the process back under its cap
        }
    }
}
