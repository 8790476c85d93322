// The system description made once at start-up: OS, processor with its clock rate,
// physical memory and free disk space.
#pragma once

#include <cstdint>

extern char OsText[200];
extern char CpuText[200];
extern char CpuVendor[13];
extern uint32_t CpuSignature;
extern uint32_t CpuFeatures;
extern uint32_t CpuMhz;
extern uint64_t TotalPhysMemory;
extern double FreeDiskMB;

void DescribeSystem();
uint32_t MeasureCpuMhz();
