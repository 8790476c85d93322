// GetDiskFreeSpaceA and GetDiskFreeSpaceExA from statvfs.
#include "platform/layer.h"

#include <sys/statvfs.h>

#include <algorithm>

namespace {

constexpr DWORD kBytesPerSector = 512;
// The 32-bit call reports at most this many bytes, as Windows documents for volumes past 2 GB.
constexpr uint64_t kOldCallCap = 0x7fffffff;

bool VolumeOf(LPCSTR path, struct statvfs *volume)
{
    if (statvfs(path != nullptr ? path : ".", volume) == 0) return true;
    layer::SetLastErrorFromErrnoForPath(path);
    return false;
}

DWORD ClustersWithinCap(uint64_t clusters, uint64_t clusterBytes)
{
    return static_cast<DWORD>(std::min(clusters, kOldCallCap / clusterBytes));
}

}  // namespace

BOOL WINAPI GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
                              LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters)
{
    struct statvfs volume {};
    if (!VolumeOf(lpRootPathName, &volume)) return FALSE;
    // A cluster is the file system's fragment; it is told in 512-byte sectors where it can be.
    uint64_t clusterBytes = std::max<uint64_t>(volume.f_frsize, 1);
    DWORD sectorBytes = clusterBytes % kBytesPerSector == 0 ? kBytesPerSector : static_cast<DWORD>(clusterBytes);
    if (lpSectorsPerCluster != nullptr) *lpSectorsPerCluster = static_cast<DWORD>(clusterBytes / sectorBytes);
    if (lpBytesPerSector != nullptr) *lpBytesPerSector = sectorBytes;
    // Free clusters are those the caller may use, as with per-user quotas on Windows.
    if (lpNumberOfFreeClusters != nullptr) *lpNumberOfFreeClusters = ClustersWithinCap(volume.f_bavail, clusterBytes);
    if (lpTotalNumberOfClusters != nullptr) *lpTotalNumberOfClusters = ClustersWithinCap(volume.f_blocks, clusterBytes);
    return TRUE;
}

BOOL WINAPI GetDiskFreeSpaceExA(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes)
{
    struct statvfs volume {};
    if (!VolumeOf(lpDirectoryName, &volume)) return FALSE;
    uint64_t unit = volume.f_frsize;
    if (lpFreeBytesAvailableToCaller != nullptr) lpFreeBytesAvailableToCaller->QuadPart = volume.f_bavail * unit;
    if (lpTotalNumberOfBytes != nullptr) lpTotalNumberOfBytes->QuadPart = volume.f_blocks * unit;
    if (lpTotalNumberOfFreeBytes != nullptr) lpTotalNumberOfFreeBytes->QuadPart = volume.f_bfree * unit;
    return TRUE;
}
