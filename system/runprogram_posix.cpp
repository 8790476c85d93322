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

// The folder the build names for the helper programs, searched last; none without one.
#ifndef PELORIX_HELPER_DIR
#define PELORIX_HELPER_DIR ""
#endif
constexpr char HelperFolder[] = PELORIX_HELPER_DIR;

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

// The search order of Windows (the current folder, then PATH), then beside the running
// executable, where the program ships with it, and the build's helper folder.
bool Search(const char *name, std::string &found)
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
    char executable[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, executable, sizeof executable);
    if (length > 0 && length < sizeof executable) {
        std::string folder(executable, length);
        size_t slash = folder.rfind('/');
        if (slash != std::string::npos && TryFolder(folder.substr(0, slash + 1), name, found)) return true;
    }
    return TryFolder(HelperFolder, name, found);
}

// Why a program that another user could have put in place (one of a shared folder, say) is not
// to be run with this user's rights, root's perhaps; empty when it is safe. The program and a
// link to it must belong to this user or root, and nobody else may change the program.
std::string PlantedBecause(const std::string &path)
{
    struct stat link, program;
    if (lstat(path.c_str(), &link) != 0 || stat(path.c_str(), &program) != 0) return "it cannot be examined";
    const uid_t user = geteuid();
    for (const struct stat *facts : {&link, &program})
        if (facts->st_uid != user && facts->st_uid != 0)
            return "it belongs to user id " + std::to_string(facts->st_uid) + ", neither this user nor root";
    if (program.st_mode & (S_IWGRP | S_IWOTH)) return "users other than its owner may change it";
    return "";
}

bool Locate(const char *name, std::string &found)
{
    if (!Search(name, found)) return false;
    const std::string why = PlantedBecause(found);
    if (why.empty()) return true;
    std::fprintf(stderr, "%s is not run, as if it were missing: %s, so another user could have put it there\n",
                 found.c_str(), why.c_str());
    return false;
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
