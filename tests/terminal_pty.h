// Starting the built program on a pseudo-terminal of its own, as a user at a terminal would,
// typing into it and reading what it shows.
#pragma once

#include "tests/faults_spawn.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace terminal {

using faults::fs::path;

struct PtyRun {
    pid_t child = -1;
    int master = -1;
    std::string shown;  // everything the program wrote to the terminal so far
    termios modesBefore{};

    ~PtyRun()
    {
        if (child > 0 && waitpid(child, nullptr, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (master >= 0) close(master);
    }
};

// How the terminal is set up for a run: its size (0 x 0 where a terminal does not tell it),
// variables added to the program's environment, and a file for its standard output instead of
// the terminal.
struct PtySetup {
    unsigned short columns = 0;
    unsigned short rows = 0;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string standardOutput;
};

// The program in the sandbox's start directory, its standard streams on the terminal, which
// is its controlling terminal, so that Ctrl-C typed there signals it.
inline void StartInPty(PtyRun &run, const faults::Sandbox &box, const std::string &commandLine,
                       const PtySetup &setup = {})
{
    std::vector<std::string> words = faults::Words(commandLine);
    std::string program = PELRX_PATH;
    std::vector<char *> argv{program.data()};
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string dir = box.run().string();

    int slave = -1;
    winsize size{};
    size.ws_col = setup.columns;
    size.ws_row = setup.rows;
    if (openpty(&run.master, &slave, nullptr, nullptr, &size) != 0) return;
    tcgetattr(slave, &run.modesBefore);
    run.child = fork();
    if (run.child != 0) {
        close(slave);
        return;
    }
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(slave);
    close(run.master);
    if (!setup.standardOutput.empty()) {
        int out = open(setup.standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out < 0) _exit(126);
        dup2(out, 1);
        close(out);
    }
    if (chdir(dir.c_str()) != 0) _exit(126);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("PELRX_TERMINAL");
    for (const auto &[name, value] : setup.environment)
        setenv(name.c_str(), value.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
}

// Reads what the program shows for up to timeoutMs; false once the terminal closed.
inline bool ReadFor(PtyRun &run, int timeoutMs)
{
    pollfd fd{run.master, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return true;
    char bytes[4096];
    ssize_t got = read(run.master, bytes, sizeof bytes);
    if (got <= 0) return got < 0 && errno == EINTR;  // EIO: every holder of the other side closed it
    run.shown.append(bytes, static_cast<size_t>(got));
    return true;
}

// Keeps reading (a full terminal would stall the program) until text shows.
inline bool ReadUntilShown(PtyRun &run, const std::string &text, int timeoutSeconds = 30)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (run.shown.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline || !ReadFor(run, 50)) return false;
    }
    return true;
}

inline void Type(const PtyRun &run, const std::string &keys)
{
    ssize_t put = write(run.master, keys.data(), keys.size());
    (void)put;
}

// Reads until the program has closed the terminal, then waits for its end (killed after the
// timeout).
inline faults::Outcome ReadToEnd(PtyRun &run, int timeoutSeconds = 30)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline && ReadFor(run, 50)) {
    }
    faults::Outcome outcome = faults::AwaitProgram(run.child, 5);
    run.child = -1;
    return outcome;
}

// The terminal's lines once what was shown has been carried out as a terminal does: a
// carriage return goes back to the line's start, a line feed ends it, a character overwrites
// the one under the cursor. The last element is the line the cursor stands on. widest is the
// furthest column written.
inline std::vector<std::string> ScreenLines(const std::string &shown, size_t *widest = nullptr)
{
    std::vector<std::string> lines(1);
    size_t column = 0, furthest = 0;
    for (char c : shown) {
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else if (static_cast<unsigned char>(c) >= ' ') {
            std::string &line = lines.back();
            if (line.size() <= column) line.resize(column + 1, ' ');
            line[column++] = c;
            furthest = std::max(furthest, column);
        }
    }
    // Blanks that only cleared a line leave it as empty as it looks.
    for (std::string &line : lines)
        line.resize(line.find_last_not_of(' ') + 1);
    if (widest) *widest = furthest;
    return lines;
}

inline termios ModesNow(const PtyRun &run)
{
    termios modes{};
    tcgetattr(run.master, &modes);
    return modes;
}

inline bool SameModes(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

}  // namespace terminal
