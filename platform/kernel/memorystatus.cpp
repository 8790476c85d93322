// GlobalMemoryStatusEx and GlobalMemoryStatus from /proc/meminfo, /proc/self/status and the
// process's memory cgroup.
#include "platform/kernel/memoryfigures.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace layer {

namespace {

// An address-space limit (ulimit -v) lowers the user address space.
uint64_t TotalVirtual()
{
    uint64_t total = kUserAddressSpace;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        total = std::min<uint64_t>(total, limit.rlim_cur);
    }
    return total;
}

uint64_t Saturated(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

}  // namespace

// A plain read of a file read once or rarely; the figures read at every commit are kept open.
std::string ReadTextFile(const std::string &path)
{
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(fd);
    return text;
}

uint64_t KilobyteField(std::string_view text, std::string_view name)
{
    size_t at = 0;
    while ((at = text.find(name, at)) != std::string_view::npos) {
        bool startsLine = at == 0 || text[at - 1] == '\n';
        size_t colon = at + name.size();
        if (startsLine && colon < text.size() && text[colon] == ':') {
            std::string number(text.substr(colon + 1, text.find('\n', colon) - colon - 1));
            return std::strtoull(number.c_str(), nullptr, 10) * 1024;
        }
        at = colon;
    }
    return 0;
}

MachineMemory ParseMeminfo(std::string_view meminfo)
{
    MachineMemory machine;
    machine.total = KilobyteField(meminfo, "MemTotal");
    machine.available = KilobyteField(meminfo, "MemAvailable");
    machine.swapTotal = KilobyteField(meminfo, "SwapTotal");
    machine.swapFree = KilobyteField(meminfo, "SwapFree");
    return machine;
}

// The page file figures are the commit limit as Windows counts it: memory plus swap, plus the
// layer's own page file where it has one.
void ComposeMemoryStatus(const MachineMemory &machine, const CgroupMemory &cgroup, const PageFileFigures &pageFile,
                         uint64_t totalVirtual, uint64_t vmSize, MEMORYSTATUSEX *status)
{
    uint64_t totalPhys = std::min(machine.total, cgroup.memoryLimit);
    uint64_t availPhys = std::min({machine.available, cgroup.memoryLeft, totalPhys});
    status->ullTotalPhys = totalPhys;
    status->ullAvailPhys = availPhys;
    status->ullTotalPageFile = std::min(
        {Saturated(machine.total, machine.swapTotal), cgroup.commitLimit, Saturated(totalPhys, machine.swapTotal)});
    status->ullAvailPageFile = std::min(CommitLeft(machine, cgroup), status->ullTotalPageFile);
    if (pageFile.size) {
        status->ullTotalPageFile = Saturated(status->ullTotalPageFile, pageFile.size);
        uint64_t charged = Saturated(pageFile.inUseElsewhere, pageFile.committed);
        status->ullAvailPageFile = charged >= status->ullTotalPageFile ? 0 : status->ullTotalPageFile - charged;
    }
    status->ullTotalVirtual = totalVirtual;
    status->ullAvailVirtual = vmSize >= totalVirtual ? 0 : totalVirtual - vmSize;
    status->ullAvailExtendedVirtual = 0;
    status->dwMemoryLoad = totalPhys == 0 ? 0 : static_cast<DWORD>(100 * (totalPhys - availPhys) / totalPhys);
}

}  // namespace layer

BOOL WINAPI GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer)
{
    // As on Windows, the caller must say which structure it passes.
    if (lpBuffer == nullptr || lpBuffer->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    layer::ComposeMemoryStatus(layer::ReadMachineMemory(), layer::ReadOwnCgroupMemory(), layer::OwnPageFileFigures(),
                               layer::TotalVirtual(), layer::ReadOwnStatusField("VmSize"), lpBuffer);
    return TRUE;
}

// SIZE_T is 64 bits here, so every figure fits as it stands.
void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer)
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatusEx(&status);
    lpBuffer->dwLength = sizeof(MEMORYSTATUS);
    lpBuffer->dwMemoryLoad = status.dwMemoryLoad;
    lpBuffer->dwTotalPhys = status.ullTotalPhys;
    lpBuffer->dwAvailPhys = status.ullAvailPhys;
    lpBuffer->dwTotalPageFile = status.ullTotalPageFile;
    lpBuffer->dwAvailPageFile = status.ullAvailPageFile;
    lpBuffer->dwTotalVirtual = status.ullTotalVirtual;
    lpBuffer->dwAvailVirtual = status.ullAvailVirtual;
}
