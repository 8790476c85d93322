// The processor's own description, one body per processor family.
#pragma once

// Fills CpuText (and, where the processor can tell them, CpuVendor, CpuSignature,
// CpuFeatures and CpuMhz) for a processor the system reports past the 80486.
void DescribeProcessor();
