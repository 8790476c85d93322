// The program's entry point: the usage text when asked for, otherwise everything the library
// does (StartUp), then the summary of an unattended run.
#include "app/helprequest.h"
#include "app/startup.h"
#include "results/runsummary.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    if (IsHelpRequest(commandLine)) return ShowHelpRequest(commandLine);
    int status = StartUp(instance, commandLine);
    PrintRunSummary();
    return status;
}
