// A processor without CPUID and RDTSC: named by the family the program was built for.
#include "system/cpuinfo.h"

#include "system/sysdesc.h"

#include <cstdio>

namespace {

const char *ProcessorFamily()
{
#if defined(__aarch64__)
    return "aarch64";
#elif defined(__arm__)
    return "arm";
#elif defined(__riscv)
    return "riscv";
#elif defined(__powerpc64__)
    return "ppc64";
#elif defined(__s390x__)
    return "s390x";
#else
    return "of unknown family";
#endif
}

}  // namespace

// There is no time-stamp counter to measure against, so no clock rate is claimed.
uint32_t MeasureCpuMhz() { return 0; }

void DescribeProcessor()
{
    CpuMhz = MeasureCpuMhz();
    std::snprintf(CpuText, sizeof CpuText, " CPU %s, no CPUID", ProcessorFamily());
}
