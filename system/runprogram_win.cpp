// Finding and running a program of a fixed name on Windows: CreateProcessA, no command interpreter.
#include "system/runprogram.h"

#include "platform/winapi.h"

#include <cstdio>
#include <cstring>
#include <vector>

bool FindProgram(const char *name, char *path, size_t size)
{
    // The current directory first, as the command interpreter looks.
    DWORD attributes = GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DWORD length = GetFullPathNameA(name, (DWORD)size, path, nullptr);
        return length > 0 && length < size;
    }
    std::vector<char> searchPath(32767);
    DWORD pathLength = GetEnvironmentVariableA("PATH", searchPath.data(), (DWORD)searchPath.size());
    if (pathLength == 0 || pathLength >= searchPath.size()) return false;
    DWORD length = SearchPathA(searchPath.data(), name, nullptr, (DWORD)size, path, nullptr);
    return length > 0 && length < size;
}

bool RunProgramAndWait(const char *name, int timeLimitSeconds)
{
    char path[MAX_PATH];
    if (!FindProgram(name, path, sizeof path)) return false;
    char commandLine[MAX_PATH];
    std::snprintf(commandLine, sizeof commandLine, "%s", name);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(path, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (WaitForSingleObject(process.hProcess, (DWORD)timeLimitSeconds * 1000) == WAIT_TIMEOUT) {
        std::fprintf(stderr, "%s did not finish within %d seconds and was stopped\n", name, timeLimitSeconds);
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
