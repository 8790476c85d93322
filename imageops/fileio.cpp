// The save and load tests: the whole image block moved unbuffered between memory and its
// file in K[i] pieces, one bar step and one Escape test per piece.
#include "imageops/fileio.h"

#include "app/failure.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "imageops/holders.h"
#include "imageops/imagefiles.h"
#include "imageops/progress.h"
#include "imageops/screenops.h"
#include "system/memmonitor.h"

#include <cstdio>

char SaveFileName[20] = "SaveIt.bmp";

namespace {

// The image files are the program's own, never a link: the name itself is opened.
DWORD TransferFlags(DWORD extra)
{
    DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_NO_BUFFERING | FILE_FLAG_OPEN_REPARSE_POINT | extra;
    if (WriteThrough) flags |= FILE_FLAG_WRITE_THROUGH;
    return flags;
}

HANDLE OpenImageFile(const char *name, DWORD access, DWORD creation, DWORD flags)
{
    return CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, creation, flags, nullptr);
}

// Opens the bar panel with one unit per piece; on failure the file is closed again. Its line
// says "Writing" or "Reading" the file and names the free memory of a fresh sample, in whole MB.
bool OpenTransferBar(HANDLE file, int pieces, const char *verb, const char *name, int bytes)
{
    MemoryMonitor::Sample();
    if (startProgress(pieces, "%s File %s, Size %5.0f MB, Free RAM %d MB", verb, name, FractionalMB(bytes),
                      (int)(MemoryMonitor::Status.ullAvailPhys >> 20))) {
        SetBarStep();
        return true;
    }
    FailCall("startProgress failed");
    CloseHandle(file);
    return false;
}

int EndTransfer(HANDLE file)
{
    CloseHandle(file);
    CloseProgressPanel();
    return 0;
}

// The save without its window DC, so that every way out can simply return.
int WriteImageFile(HDC dc)
{
    FileBlock = WorkImage.memory;
    // The start of the run deleted the leftovers of earlier runs, so a file that holds the name
    // now is someone else's (one of a size the control panel added during the run, or one put
    // there since): the save fails on it (ERROR_FILE_EXISTS) rather than replacing it.
    const DWORD creation = ImageFileMade(SizeIndex) ? CREATE_ALWAYS : CREATE_NEW;
    HANDLE file = OpenImageFile(SaveFileName, GENERIC_WRITE, creation, TransferFlags(0));
    if (file == INVALID_HANDLE_VALUE) return FailCall("Create Write Invalid Handle file %s", SaveFileName);
    NoteImageFileMade(SizeIndex);
    const int pieces = LadderPieces[SizeIndex];
    const int piece = WorkSize / pieces;
    if (!OpenTransferBar(file, pieces, "Writing", SaveFileName, WorkSize)) return 0;
    for (int j = 0; j < pieces; ++j) {
        DWORD written = 0;
        BOOL ok = WriteFile(file, FileBlock + (size_t)j * piece, (DWORD)piece, &written, nullptr);
        if (!ok || written != (DWORD)piece) {
            // The save's two texts have two spaces before "Error".
            if (!ok)
                FailCall("WriteFile %s failed, sizeToSave %d ", SaveFileName, WorkSize);
            else
                FailCall("WriteFile %s, sizeToSave %d, BytesOut %d ", SaveFileName, piece, (int)written);
            return EndTransfer(file);
        }
        StepBar();
        if (StopOnEscape()) return EndTransfer(file);
    }
    CloseHandle(file);
    CloseProgressPanel();
    FlushRead(dc);
    return 1;
}

}  // namespace

int SaveImageFile()
{
    HDC dc = GetDC(MainWindow);
    int result = WriteImageFile(dc);
    ReleaseDC(MainWindow, dc);
    return result;
}

int LoadImageFile(BYTE *block, const char *name)
{
    FileBlock = block;
    std::snprintf(ReadFileName, sizeof ReadFileName, "%s", name);
    HANDLE file = OpenImageFile(ReadFileName, GENERIC_READ, OPEN_EXISTING, TransferFlags(FILE_FLAG_SEQUENTIAL_SCAN));
    if (file == INVALID_HANDLE_VALUE) return FailCall("Create Read Invalid Handle file %s", ReadFileName);
    const int pieces = LadderPieces[SizeIndex];
    const int piece = LoadSize / pieces;
    if (!OpenTransferBar(file, pieces, "Reading", ReadFileName, LoadSize)) return 0;
    for (int j = 0; j < pieces; ++j) {
        DWORD bytesRead = 0;
        BOOL ok = ReadFile(file, FileBlock + (size_t)j * piece, (DWORD)piece, &bytesRead, nullptr);
        if (!ok || bytesRead != (DWORD)piece) {
            if (!ok)
                FailCall("ReadFile %s failed, sizeToRead %d", ReadFileName, LoadSize);
            else
                FailCall(" Failed to load file %s\n Dimensions %d\n sizeToRead %d\n dataLength %d\nbytesRead %d\n",
                         ReadFileName, LadderDim[SizeIndex], piece, FileSize, (int)bytesRead);
            return EndTransfer(file);
        }
        StepBar();
        if (StopOnEscape()) return EndTransfer(file);
    }
    CloseHandle(file);
    CloseProgressPanel();
    return 1;
}
