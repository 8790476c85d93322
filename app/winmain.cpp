// The program's entry point; everything it does lives in the library (StartUp).
#include "app/helprequest.h"
#include "app/startup.h"
#include "results/runsummary.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    if (IsHelpRequest(commandLine))
        return ShowHelpRequest(commandLine);
    int status = StartUp(instance, commandLine);
    PrintRunSummary();
    return status;
}
