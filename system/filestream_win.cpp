// A C stream over a file handle on Windows: the run-time library takes the handle over.
#include "system/filestream.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>

FILE *StreamOfHandle(HANDLE file, const char *mode)
{
    // Text mode, as fopen's; appending streams write at the end every time.
    const int flags = _O_TEXT | (mode[0] == 'a' ? _O_APPEND : 0) | (mode[0] == 'r' && !mode[1] ? _O_RDONLY : 0);
    const int fd = _open_osfhandle((intptr_t)file, flags);
    if (fd < 0) {
        CloseHandle(file);
        return nullptr;
    }
    FILE *stream = _fdopen(fd, mode);
    if (!stream) _close(fd);
    return stream;
}
