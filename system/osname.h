// The operating system's name and version as the OS text, one body per platform.
#pragma once

#include "platform/winapi.h"

#include <cstddef>

// Fills text with the OS text (it begins with a blank). True when the system may offer the
// 64-bit disk query GetDiskFreeSpaceExA, which is then looked up at run time.
[[nodiscard]] bool DescribeOperatingSystem(char *text, size_t size);
