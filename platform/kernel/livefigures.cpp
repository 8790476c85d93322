// The memory figures of this moment, from files opened once: /proc/meminfo, /proc/self/status
// and the files of the process's memory cgroup, found anew only when the process has moved to
// another cgroup (the memory cap moves it at start-up) or is a forked child, whose /proc/self
// is not its parent's.
#include "platform/kernel/memoryfigures.h"

#include <unistd.h>

#include <memory>

namespace layer {

namespace {

struct LiveFiles {
    pid_t owner = getpid();
    FigureFile meminfo{"/proc/meminfo"};
    FigureFile status{"/proc/self/status"};
    FigureFile ownCgroup{"/proc/self/cgroup"};
    std::string cgroupText;  // what ownCgroup said when the cgroup's files were found
    CgroupFiles cgroup;
};

LiveFiles &Files()
{
    static std::unique_ptr<LiveFiles> files;
    if (!files || files->owner != getpid()) files = std::make_unique<LiveFiles>();
    return *files;
}

}  // namespace

MachineMemory ReadMachineMemory() { return ParseMeminfo(Files().meminfo.Read()); }

CgroupMemory ReadOwnCgroupMemory()
{
    LiveFiles &files = Files();
    std::string text = files.ownCgroup.Read();
    if (text != files.cgroupText || files.cgroupText.empty()) {
        files.cgroup = OpenCgroupFiles(text, "/sys/fs/cgroup");
        files.cgroupText = text;
    }
    return ReadCgroupMemory(files.cgroup);
}

uint64_t ReadOwnStatusField(std::string_view name) { return KilobyteField(Files().status.Read(), name); }

}  // namespace layer
