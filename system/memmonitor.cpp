// The MemoryMonitor: latest memory status and the extremes seen since start-up.
#include "system/memmonitor.h"

#include "system/memorycap.h"

namespace MemoryMonitor {

MEMORYSTATUSEX Status;
DWORD MaxMemoryLoad;
uint64_t MinAvailPhys;
uint64_t MinAvailPageFile;
uint64_t MinAvailVirtual;

void ReadStatus()
{
    // The extended record: the old one's 32-bit counts overflow from 4 GB on.
    ReadMemoryStatus(&Status);
}

void FoldStatus()
{
    if (Status.dwMemoryLoad > MaxMemoryLoad) MaxMemoryLoad = Status.dwMemoryLoad;
    if (Status.ullAvailPhys < MinAvailPhys) MinAvailPhys = Status.ullAvailPhys;
    if (Status.ullAvailPageFile < MinAvailPageFile) MinAvailPageFile = Status.ullAvailPageFile;
    if (Status.ullAvailVirtual < MinAvailVirtual) MinAvailVirtual = Status.ullAvailVirtual;
}

void Init()
{
    MaxMemoryLoad = 0;
    MinAvailPhys = Status.ullTotalPhys;
    MinAvailPageFile = Status.ullTotalPageFile;
    MinAvailVirtual = Status.ullTotalVirtual;
    FoldStatus();
}

void Sample()
{
    ReadStatus();
    FoldStatus();
}

}  // namespace MemoryMonitor
