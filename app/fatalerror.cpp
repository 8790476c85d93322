// The fatal error path and the cleanup: the end of a run that failed, was stopped or is over.
#include "app/fatalerror.h"

#include "app/exitstatus.h"
#include "app/messagebox.h"
#include "app/runstate.h"
#include "imageops/holders.h"
#include "imageops/imagefiles.h"
#include "imageops/progress.h"
#include "results/resultslog.h"
#include "results/runlock.h"
#include "system/vesareport.h"

int FatalError()
{
    DisplaySource.valid = 0;
    if (LogIsOpen()) {
        WriteErrorBlock();
        WriteEndBlock();
    }
    ProgramMessageBox(MainWindow, ErrorText, "See Log File", MB_OK);
    Cleanup();
    NoteRunFailed();
    QuitRequested = 1;
    return 0;
}

void Cleanup()
{
    CloseResultsLog();
    // A report that fails has said so in its box; the cleanup goes on either way.
    if (EndBlockWritten && RunVesaReport) (void)VesaReport();
    RunStarted = 0;
    // What earlier runs left is deleted only where no other run is at work on its own files.
    DeleteImageFiles(NoOtherRunInFolder());
    CloseProgressPanel();
    ReleaseAllImages();
}
