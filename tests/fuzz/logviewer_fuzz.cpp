// Fuzz target: the results viewer counting and parsing the entries of any log file.
#include "app/runstate.h"
#include "results/viewer.h"
#include "system/usertext.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The file is written before each reading, so the viewer's open never fails and its
// message box is never shown, nor told on standard error in its stead; these stand in for the
// window system and the terminal it would need.
int WINAPI MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) { std::abort(); }
void TellOnStandardError(const char *) { std::abort(); }

namespace {

void ExpectTerminated(const char *text, size_t size)
{
    if (std::memchr(text, 0, size) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static char path[64];
    if (!path[0]) {
        std::snprintf(path, sizeof path, "/tmp/pelorix-fuzz-log-%d.txt", (int)getpid());
        std::atexit([] { std::remove(path); });
    }
    std::FILE *file = std::fopen(path, "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    ResetRunState();
    std::snprintf(ViewedLogName, sizeof ViewedLogName, "%s", path);
    // The last entry alone, as the Results command shows it, and every entry, as the
    // selection list reads them.
    for (int last = 1; last >= 0; --last) {
        ShowLastEntry = last;
        if (!OpenLogForViewing()) std::abort();
        if (RowCount < 0 || RowCount > MaxResultRows || EntryCount < 0) std::abort();
        ExpectTerminated(EntryOs, sizeof EntryOs);
        ExpectTerminated(EntryCpu, sizeof EntryCpu);
        ExpectTerminated(EntryDate, sizeof EntryDate);
        for (const char *line : DetailLines)
            ExpectTerminated(line, sizeof DetailLines[0]);
        for (const char *summary : EntrySummary)
            ExpectTerminated(summary, sizeof EntrySummary[0]);
    }
    (void)ParseEntry(EntryCount + 1);
    (void)ParseEntry(-1);
    return 0;
}
