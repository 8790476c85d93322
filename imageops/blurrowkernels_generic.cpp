// The blur's row kernels off x86: the portable one alone.
#include "imageops/blurkernel.h"

int BlurRowKernels(const NamedBlurRowKernel **kernels)
{
    static const NamedBlurRowKernel portable[] = {{"portable", BlurDoubleRowPortable}};
    *kernels = portable;
    return 1;
}
