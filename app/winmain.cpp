// The program's entry point; everything it does lives in the library (StartUp).
#include "app/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    return StartUp(instance, commandLine);
}
