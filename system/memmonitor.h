// The MemoryMonitor: the latest memory status and the extremes seen since start-up.
// Byte counts are 64-bit so machines with 4 GB or more report true figures.
#pragma once

#include "platform/winapi.h"

#include <cstdint>

namespace MemoryMonitor {
extern MEMORYSTATUSEX Status;  // the latest sample
extern DWORD MaxMemoryLoad;
extern uint64_t MinAvailPhys;
extern uint64_t MinAvailPageFile;
extern uint64_t MinAvailVirtual;

// Reads the memory status into Status (no folding); start-up uses it for MemoryStartLines.
void ReadStatus();
// Seeds the extremes from Status, then folds it in.
void Init();
// Folds Status into the extremes (unsigned comparisons).
void FoldStatus();
// Reads the memory status and folds it into the extremes.
void Sample();
}  // namespace MemoryMonitor
