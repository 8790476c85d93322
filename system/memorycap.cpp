// What both bodies of the memory cap share: whether the capped machine can page at all.
#include "system/memorycap.h"

bool CappedMachineCanPage(const MEMORYSTATUSEX &status)
{
    // Wine reports a page file a few kilobytes larger than physical memory where the machine has
    // no swap; less than the megabyte the memory lines count in is no page file.
    return status.ullTotalPageFile >= status.ullTotalPhys + (1ull << 20);
}
