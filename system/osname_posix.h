// The POSIX OS text made from a uname-like record, in the form of the Windows names.
#pragma once

#include <cstddef>

struct KernelIdentity {
    const char *name;     // "Linux"
    const char *release;  // "6.1.0-18-amd64": major, minor and build number
    const char *version;  // "#1 SMP PREEMPT_DYNAMIC ...", the text after the build
};

// " <name> Version <major>.<minor>, build <n>, <version>", cut to size.
void FormatKernelOsText(const KernelIdentity &kernel, char *text, size_t size);
