// The system description made once at start-up: OS, processor, memory and free disk space.
#include "system/sysdesc.h"

#include "system/cpuinfo.h"
#include "system/memorycap.h"
#include "system/osname.h"

#include "app/runstate.h"
#include "platform/winapi.h"

#include <cstring>

char OsText[200];
char CpuText[200];
char CpuVendor[13];
uint32_t CpuSignature;
uint32_t CpuFeatures;
uint32_t CpuMhz;
uint64_t TotalPhysMemory;
double FreeDiskMB;

namespace {

typedef BOOL(WINAPI *DiskFreeSpaceExQuery)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// The 64-bit query, looked up at run time as older systems lack it; false when it is not there.
bool QueryDiskFreeSpaceEx(double &freeMB)
{
    HMODULE kernel = LoadLibraryA("KERNEL32.DLL");
    if (!kernel) return false;
    // Through the generic function type: the looked-up address is of an unknown signature.
    auto query = (DiskFreeSpaceExQuery)(void (*)())GetProcAddress(kernel, "GetDiskFreeSpaceExA");
    if (query) {
        ULARGE_INTEGER available, total, totalFree;
        // A failed query leaves its outputs undefined: report no free space then.
        freeMB = query(nullptr, &available, &total, &totalFree)
                     ? available.u.HighPart * 4096.0 + available.u.LowPart / 1024.0 / 1024.0
                     : 0.0;
    }
    FreeLibrary(kernel);
    return query != nullptr;
}

double QueryDiskFreeSpace()
{
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
    if (!GetDiskFreeSpaceA(nullptr, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) return 0.0;
    return FractionalMB((double)freeClusters * (double)sectorsPerCluster * (double)bytesPerSector);
}

double MeasureFreeDiskMB(bool tryLargeQuery)
{
    double freeMB = 0.0;
    if (tryLargeQuery && QueryDiskFreeSpaceEx(freeMB)) return freeMB;
    return QueryDiskFreeSpace();
}

}  // namespace

void DescribeSystem()
{
    bool tryLargeDiskQuery = DescribeOperatingSystem(OsText, sizeof OsText);

    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    if (info.dwProcessorType == PROCESSOR_INTEL_386)
        std::strcpy(CpuText, " CPU Type 80386");
    else if (info.dwProcessorType == PROCESSOR_INTEL_486)
        std::strcpy(CpuText, " CPU Type 80486");
    else
        DescribeProcessor();

    MEMORYSTATUSEX memory = {};
    ReadMemoryStatus(&memory);
    TotalPhysMemory = memory.ullTotalPhys;

    FreeDiskMB = MeasureFreeDiskMB(tryLargeDiskQuery);
}
