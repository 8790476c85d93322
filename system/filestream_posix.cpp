// A C stream over a file handle on POSIX: the layer gives the handle's descriptor up.
#include "system/filestream.h"

#include "platform/posix.h"

#include <unistd.h>

FILE *StreamOfHandle(HANDLE file, const char *mode)
{
    const int fd = layer::HandOverDescriptor(file);
    if (fd < 0) return nullptr;
    // For "a" and "a+" the library sets O_APPEND, so every write lands at the end.
    FILE *stream = fdopen(fd, mode);
    if (!stream) close(fd);
    return stream;
}
