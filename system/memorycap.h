// The memory cap of RAMCAP: this process runs as on a machine with that much physical memory.
// One body per platform: a memory cgroup of its own on Linux, a hard working-set maximum on Windows.
#pragma once

#include "platform/winapi.h"

#include <cstddef>

// Caps the physical memory of this process at megabytes MB (never above what it has), its pages
// beyond the cap going to the page file or swap, until the process ends however it ends. False
// when the system refuses; refusal then tells the user why and which command gives the same cap.
bool CapPhysicalMemory(int megabytes, char *refusal, size_t size);

// The memory status as the capped machine shows it; the plain status while no cap is set.
void ReadMemoryStatus(MEMORYSTATUSEX *status);

// Whether sizes beyond the memory of a status can be paged: a page file or swap of at least 1 MB.
bool CappedMachineCanPage(const MEMORYSTATUSEX &status);

// Whether CapPhysicalMemory has capped this process.
bool MemoryIsCapped();
