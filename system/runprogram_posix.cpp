// Finding and running a program of a fixed name on POSIX: posix_spawn and waitpid, no shell.
#include "system/runprogram.h"

#include "platform/winapi.h"
#include "system/usertext.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char **environ;

namespace {

bool IsRunnableFile(const std::string &path)
{
    struct stat facts;
    return stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The candidate in folder, when it is there and runnable.
bool TryFolder(const std::string &folder, const char *name, std::string &found)
{
    if (folder.empty()) return false;
    std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
    if (!IsRunnableFile(candidate)) return false;
    found = candidate;
    return true;
}

bool Locate(const char *name, std::string &found)
{
    char current[4096];
    if (getcwd(current, sizeof current) && TryFolder(current, name, found)) return true;
    if (const char *searchPath = std::getenv("PATH")) {
        std::string folders = searchPath;
        size_t begin = 0;
        for (;;) {
            size_t end = folders.find(':', begin);
            if (TryFolder(folders.substr(begin, end == std::string::npos ? std::string::npos : end - begin), name,
                          found))
                return true;
            if (end == std::string::npos) break;
            begin = end + 1;
        }
    }
    // Beside the running executable: the report program ships in the same folder.
    char executable[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, executable, sizeof executable);
    if (length == 0 || length >= sizeof executable) return false;
    std::string folder(executable, length);
    size_t slash = folder.rfind('/');
    return slash != std::string::npos && TryFolder(folder.substr(0, slash + 1), name, found);
}

double MonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + now.tv_nsec * 1e-9;
}

// Waits for the child until the deadline; true when it ended on its own.
bool AwaitChild(pid_t child, double deadline)
{
    for (;;) {
        int status = 0;
        pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) return true;
        if (MonotonicSeconds() >= deadline) return false;
        timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

bool FindProgram(const char *name, char *path, size_t size)
{
    std::string found;
    if (!Locate(name, found) || found.size() >= size) return false;
    std::memcpy(path, found.c_str(), found.size() + 1);
    return true;
}

bool RunProgramAndWait(const char *name, int timeLimitSeconds)
{
    char path[4096];
    if (!FindProgram(name, path, sizeof path)) return false;
    char *arguments[] = {const_cast<char *>(name), nullptr};
    // Its own process group, so that whatever it starts in turn is stopped with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    int failed = posix_spawn(&child, path, nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (failed) return false;
    if (!AwaitChild(child, MonotonicSeconds() + timeLimitSeconds)) {
        char told[300];
        std::snprintf(told, sizeof told, "%s did not finish within %d seconds and was stopped", name, timeLimitSeconds);
        TellOnStandardError(told);
        kill(-child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    return true;
}
