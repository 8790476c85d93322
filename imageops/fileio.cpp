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

DWORD TransferFlags(DWORD extra)
{
    DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_NO_BUFFERING | extra;
    if (WriteThrough)
        flags |= FILE_FLAG_WRITE_THROUGH;
    return flags;
}

HANDLE OpenImageFile(const char *name, DWORD access, DWORD creation, DWORD flags)
{
    return CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, creation, flags, nullptr);
}

// The panel line names the free memory of a fresh sample, in whole MB.
void FormatTransferText(const char *format, const char *name, int bytes)
{
    MemoryMonitor::Sample();
    std::snprintf(PanelText, sizeof PanelText, format, name, FractionalMB(bytes),
                  (int)(MemoryMonitor::Status.ullAvailPhys >> 20));
}

// Opens the bar panel with one unit per piece; on failure the file is closed again.
bool OpenTransferBar(HANDLE file, int pieces)
{
    if (startProgress(pieces)) {
        SetBarStep();
        return true;
    }
    DWORD code = ReadFailureCode();
    CloseHandle(file);
    SetErrorText("startProgress failed Error %d 0x%8.8lx", (int)code, (unsigned long)code);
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
    HANDLE file = OpenImageFile(SaveFileName, GENERIC_WRITE, CREATE_ALWAYS, TransferFlags(0));
    if (file == INVALID_HANDLE_VALUE) {
        DWORD code = ReadFailureCode();
        SetErrorText("Create Write Invalid Handle file %s Error %d 0x%8.8lx", SaveFileName, (int)code,
                     (unsigned long)code);
        return 0;
    }
    NoteImageFileMade(SizeIndex);
    const int pieces = LadderPieces[SizeIndex];
    const int piece = WorkSize / pieces;
    FormatTransferText("Writing File %s, Size %5.0f MB, Free RAM %d MB", SaveFileName, WorkSize);
    if (!OpenTransferBar(file, pieces))
        return 0;
    for (int j = 0; j < pieces; ++j) {
        DWORD written = 0;
        BOOL ok = WriteFile(file, FileBlock + (size_t)j * piece, (DWORD)piece, &written, nullptr);
        if (!ok || written != (DWORD)piece) {
            DWORD code = ReadFailureCode();
            if (!ok)
                SetErrorText("WriteFile %s failed, sizeToSave %d  Error %d 0x%8.8lx", SaveFileName, WorkSize,
                             (int)code, (unsigned long)code);
            else
                SetErrorText("WriteFile %s, sizeToSave %d, BytesOut %d  Error %d 0x%8.8lx", SaveFileName, piece,
                             (int)written, (int)code, (unsigned long)code);
            return EndTransfer(file);
        }
        StepBar();
        if (StopOnEscape())
            return EndTransfer(file);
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

int LoadImageFile()
{
    HANDLE file = OpenImageFile(ReadFileName, GENERIC_READ, OPEN_EXISTING, TransferFlags(FILE_FLAG_SEQUENTIAL_SCAN));
    if (file == INVALID_HANDLE_VALUE) {
        DWORD code = ReadFailureCode();
        SetErrorText("Create Read Invalid Handle file %s Error %d 0x%8.8lx", ReadFileName, (int)code,
                     (unsigned long)code);
        return 0;
    }
    const int pieces = LadderPieces[SizeIndex];
    const int piece = LoadSize / pieces;
    FormatTransferText("Reading File %s, Size %5.0f MB, Free RAM %d MB", ReadFileName, LoadSize);
    if (!OpenTransferBar(file, pieces))
        return 0;
    for (int j = 0; j < pieces; ++j) {
        DWORD bytesRead = 0;
        BOOL ok = ReadFile(file, FileBlock + (size_t)j * piece, (DWORD)piece, &bytesRead, nullptr);
        if (!ok || bytesRead != (DWORD)piece) {
            DWORD code = ReadFailureCode();
            if (!ok)
                SetErrorText("ReadFile %s failed, sizeToRead %d Error %d 0x%8.8lx", ReadFileName, LoadSize, (int)code,
                             (unsigned long)code);
            else
                SetErrorText(" Failed to load file %s\n Dimensions %d\n sizeToRead %d\n dataLength %d\nbytesRead "
                             "%d\n Error %d 0x%8.8lx",
                             ReadFileName, LadderDim[SizeIndex], piece, FileSize, (int)bytesRead, (int)code,
                             (unsigned long)code);
            return EndTransfer(file);
        }
        StepBar();
        if (StopOnEscape())
            return EndTransfer(file);
    }
    CloseHandle(file);
    CloseProgressPanel();
    return 1;
}
