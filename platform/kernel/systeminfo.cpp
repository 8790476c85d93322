// GetSystemInfo: page size, processors and the processor type as Windows reports them.
#include "platform/kernel/memoryfigures.h"

#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

// Windows reports the family as the level and model and stepping as the revision.
void ProcessorModel(SYSTEM_INFO *info)
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return;
    unsigned family = (eax >> 8) & 0xf;
    unsigned model = (eax >> 4) & 0xf;
    if (family == 0xf) family += (eax >> 20) & 0xff;
    if (family == 0x6 || family >= 0xf) model |= ((eax >> 16) & 0xf) << 4;
    info->wProcessorLevel = static_cast<WORD>(family);
    info->wProcessorRevision = static_cast<WORD>((model << 8) | (eax & 0xf));
#else
    (void)info;
#endif
}

}  // namespace

void WINAPI GetSystemInfo(LPSYSTEM_INFO lpSystemInfo)
{
    *lpSystemInfo = SYSTEM_INFO{};
#if defined(__x86_64__)
    lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    lpSystemInfo->dwProcessorType = PROCESSOR_AMD_X8664;
#elif defined(__i386__)
    lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    lpSystemInfo->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
#elif defined(__aarch64__)
    lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
#else
    lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
    long page = sysconf(_SC_PAGESIZE);
    lpSystemInfo->dwPageSize = static_cast<DWORD>(page);
    // Our VirtualAlloc maps whole pages, so a page is also its granularity.
    lpSystemInfo->dwAllocationGranularity = static_cast<DWORD>(page);
    lpSystemInfo->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x10000));
    uintptr_t top = static_cast<uintptr_t>(layer::kUserAddressSpace) - static_cast<uintptr_t>(page) - 1;
    lpSystemInfo->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(top);
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    lpSystemInfo->dwNumberOfProcessors = static_cast<DWORD>(processors > 0 ? processors : 1);
    DWORD_PTR mask = 0;
    for (DWORD i = 0; i < lpSystemInfo->dwNumberOfProcessors && i < 8 * sizeof mask; ++i)
        mask |= DWORD_PTR{1} << i;
    lpSystemInfo->dwActiveProcessorMask = mask;
    ProcessorModel(lpSystemInfo);
}
