// The x86 processor: vendor and codes from CPUID, clock rate from the time-stamp counter.
#include "system/cpuinfo.h"

#include "system/clockrate.h"
#include "system/intervaltimer.h"
#include "system/sysdesc.h"

#include <cpuid.h>
#include <x86intrin.h>

#include <cstdio>
#include <cstring>

namespace {

uint32_t ReadTimestampLow() { return (uint32_t)__rdtsc(); }

}  // namespace

uint32_t MeasureCpuMhz()
{
    return BestOfTenMhz(ClockReaders{IntervalTimer::Start, IntervalTimer::ElapsedSeconds, ReadTimestampLow});
}

void DescribeProcessor()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx)) {
        std::snprintf(CpuText, sizeof CpuText, " CPU x86, no CPUID");
        return;
    }
    // The vendor's twelve letters come in EBX, EDX, ECX order.
    std::memcpy(CpuVendor, &ebx, 4);
    std::memcpy(CpuVendor + 4, &edx, 4);
    std::memcpy(CpuVendor + 8, &ecx, 4);
    CpuVendor[12] = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        CpuSignature = eax;
        CpuFeatures = edx;
    }
    CpuMhz = MeasureCpuMhz();
    std::snprintf(CpuText, sizeof CpuText, " CPU %s, Features Code %8.8X, Model Code %8.8X, %d MHz", CpuVendor,
                  (unsigned)CpuFeatures, (unsigned)CpuSignature, (int)CpuMhz);
}
