// Fuzz target: the batch parameters read out of any command line of up to 255 bytes.
#include "app/batchparams.h"
#include "app/runstate.h"
#include "app/sizeladder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ResetRunState();
    FillSizeLadder();
    size_t length = size < sizeof BatchCommands - 1 ? size : sizeof BatchCommands - 1;
    std::memcpy(BatchCommands, data, length);
    BatchCommands[length] = 0;
    const int memoryTop = 9;
    int top = memoryTop;
    ReadBatchParameters(&top);
    // Whatever the text, the clamps hold: a run of 1 to 900 s, a top size on the ladder, no cap
    // or one of 16 MB up.
    if (RunSeconds < 1 || RunSeconds > 900) std::abort();
    if (top != memoryTop && (top < 3 || top > LadderSize)) std::abort();
    int capMB = ReadMemoryCap();
    if (capMB != 0 && capMB < 16) std::abort();
    return 0;
}
