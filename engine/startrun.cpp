// StartRun: clears what an earlier run left, opens the log with its header and turns the two
// built-in bitmaps into the first contents of slots A and B.
#include "engine/startrun.h"

#include "app/exitstatus.h"
#include "app/failure.h"
#include "app/fatalerror.h"
#include "app/messagebox.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "engine/runphase.h"
#include "imageops/bmpimage.h"
#include "imageops/holders.h"
#include "imageops/imagefiles.h"
#include "imageops/screenops.h"
#include "results/resultslog.h"
#include "results/runlock.h"
#include "results/terminaltable.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The bitmap resources of the two built-in images; their failure messages number them 1 and 2.
const char *const BuiltInResource[2] = {"B204X204", "B288X288"};

// The way out of every failure, once FailCall has read the code, sampled the memory and set
// the text: the slot's block given back, the DC released, the fatal path.
int EndFailedStart(HDC windowDc, ImageSlot &slot)
{
    FreeBlock(slot.memory);
    ReleaseDC(MainWindow, windowDc);
    return FatalError();
}

int LoadBuiltInImage(int k, ImageSlot &slot, HDC windowDc)
{
    const int D = LadderDim[k];
    FileSize = (int)BmpDataBytes(D);
    LoadSize = LadderBytes[k];
    slot.memory = CommitBlock(LoadSize + BuiltInExtraBytes);
    if (!slot.memory) {
        FailCall("VirtualAlloc %d - Cannot allocate %d MB memory", k + 1, WholeMB(LoadSize));
        return EndFailedStart(windowDc, slot);
    }
    if (&slot == &SlotA) DisplaySource.memory = slot.memory;
    slot.bitmap = (HBITMAP)LoadImageA(ProgramInstance, BuiltInResource[k], IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!slot.bitmap) {
        FailCall("LoadImage %d failed", k + 1);
        return EndFailedStart(windowDc, slot);
    }
    slot.header = WriteBmpInfoHeader(slot.memory, D);
    GetDIBits(windowDc, slot.bitmap, 0, (UINT)D, slot.memory + BmpPixelOffset, (LPBITMAPINFO)slot.header,
              DIB_RGB_COLORS);
    DeleteObject(slot.bitmap);
    slot.bitmap = CreateDIBitmap(windowDc, slot.header, CBM_INIT, slot.memory + BmpPixelOffset,
                                 (const BITMAPINFO *)slot.header, DIB_RGB_COLORS);
    if (!slot.bitmap) {
        FailCall("CreateDIBitmap %d failed", k + 1);
        return EndFailedStart(windowDc, slot);
    }
    // A refused DC is no failure: the slot then has none, and copies from it fail quietly.
    slot.dc = CreateCompatibleDC(windowDc);
    if (slot.dc) SelectObject(slot.dc, slot.bitmap);
    if (&slot == &SlotA) {
        DisplaySource.dc = slot.dc;
        DisplaySource.header = slot.header;
        DisplaySource.valid = 1;
    }
    return 1;
}

// Tells why the run does not start. An unattended start then ends as one that could not run;
// an interactive one gets its panel back (the start took it away), for the user to clear the
// way and start again.
int RefuseTheStart(const char *text)
{
    ProgramMessageBox(MainWindow, text, "Pelorix", MB_OK | MB_ICONEXCLAMATION);
    if (AutoMode)
        NoteStartFailed();
    else
        ShowPanelRequest = 1;
    return 0;
}

// A run replaces and deletes the ladder's files in the start folder: it starts only where no
// file of those names is someone else's and no other run is at work. Neither check writes or
// deletes anything; the lock creates the log only once the names are clear.
int FolderIsFreeForARun()
{
    char text[200];
    if (int foreign = FirstForeignImageFile(TopSizeIndex)) {
        std::snprintf(text, sizeof text,
                      "%s in this folder is not an image file of this program: move it elsewhere or start the "
                      "benchmark in another folder; nothing was written or deleted",
                      LadderFile[foreign]);
        return RefuseTheStart(text);
    }
    if (ClaimStartFolder() == FolderClaim::OtherRun) {
        std::snprintf(text, sizeof text,
                      "Another run of the benchmark is using this folder (it holds %s): wait for its end or start "
                      "this one in another folder",
                      LogFileName);
        return RefuseTheStart(text);
    }
    return 1;
}

}  // namespace

int StartRun()
{
    if (!FolderIsFreeForARun()) return 0;
    Cleanup();
    RunStarted = 0;
    ShownOffsetX = ShownOffsetY = 0;
    ShownWidth = ShownHeight = ImageWidth = ImageHeight = LadderDim[0];
    DisplaySource.fast = 1;
    if (!OpenResultsLog()) {
        // Yes ends the program on the spot (nothing is held yet), as a run whose log could not
        // be written, so that a script does not take it for a finished run; No runs on without a log.
        if (ProgramMessageBox(MainWindow, "Cannot open results file - Exit ?", "Error", MB_YESNO | MB_ICONQUESTION) ==
            IDYES) {
            NoteRunFailed();
            std::exit(ProgramExitStatus(0));
        }
    }
    if (LogIsOpen()) WriteLogHeader();
    ShowRunStartOnTerminal();
    TakeEscapeBaseline();
    SizeIndex = 0;
    HDC windowDc = GetDC(MainWindow);
    if (!LoadBuiltInImage(0, SlotA, windowDc)) return 0;
    SizeIndex = 1;
    if (!LoadBuiltInImage(1, SlotB, windowDc)) return 0;
    UseSlotA = 1;
    ReleaseDC(MainWindow, windowDc);
    RunStarted = 1;
    Phase = PhasePrepareEnlargement;
    SizeIndex = 2;
    return 1;
}
