// Private to kernel/: the version numbers GetVersionExA takes from the kernel's release text.
#pragma once

#include "platform/layer.h"

namespace layer {

struct ReleaseNumbers {
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;  // the third number, 0 when the release has none
};

// "6.1.0-18-amd64" gives 6, 1, 0; numbering stops at the first character that is neither a
// digit nor the dot between two numbers.
ReleaseNumbers ParseKernelRelease(const char *release);

}  // namespace layer
