// PNG export through an external converter, started without a shell so that no file name
// is ever read as a command.
#include "tools/chart/pngexport.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

// Runs the command; returns its exit status, -1 with errno when it cannot be started.
int Run(std::vector<std::string> command)
{
    std::vector<char *> argv;
    for (std::string &word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child;
    int failed = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (failed) {
        errno = failed;
        return -1;
    }
    int status;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A shell-less spawn reports a missing program as exit 127 on some C libraries.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        errno = ENOENT;
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A name that begins with '-' would read as an option of the converter.
std::string AsOperand(const std::string &file) { return file.empty() || file[0] != '-' ? file : "./" + file; }

}  // namespace

bool ExportPng(const std::string &svgFile, const std::string &pngFile, std::string &message)
{
    const std::string svg = AsOperand(svgFile), png = AsOperand(pngFile);
    const std::vector<std::vector<std::string>> converters = {
        {"rsvg-convert", "--background-color=white", "-o", png, svg},
        {"convert", svg, png},
    };
    for (const std::vector<std::string> &command : converters) {
        int status = Run(command);
        if (status == 0) return true;
        if (status < 0 && errno == ENOENT) continue;
        message = pngFile + ": " + command[0] +
                  (status < 0 ? std::string(" cannot start: ") + std::strerror(errno)
                              : " failed with status " + std::to_string(status));
        return false;
    }
    message = pngFile + ": neither rsvg-convert nor convert (ImageMagick) is installed";
    return false;
}
