// The terminal session of the executable: its modes, its Escape key and the stop signals.
#include "platform/terminal/session.h"

#include "platform/kernel/createdfiles.h"
#include "platform/layer.h"
#include "platform/presenter/headless.h"
#include "platform/presenter/presenter.h"
#include "platform/terminal/keys.h"
#include "platform/terminal/liveline.h"
#include "platform/user/user.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace layer {
namespace {

// How long a run may go without reading the Escape key after a stop signal.
constexpr unsigned kStopGraceSeconds = 5;
// How long a lone ESC byte waits for the rest of a key's sequence.
constexpr int kSequenceWaitMs = 15;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// Shared with the signal handlers.
volatile sig_atomic_t stopSignal = 0;  // the first stop signal, 0 before one came
volatile sig_atomic_t stopTaken = 0;   // it reached the program as Escape or as quit
volatile sig_atomic_t modesTaken = 0;  // savedModes must be given back
struct termios savedModes;
int wakePipe[2] = {-1, -1};
struct sigaction previousFatal[sizeof kFatalSignals / sizeof kFatalSignals[0]];

TerminalKeys keys;

// Async-signal-safe output: write(2) of whole strings to standard error.
void Say(const char *text)
{
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void SayLine(const char *name, const char *text)
{
    if (TakeOpenHeadlessLine()) Say("\n");
    ClearLiveLineFromSignal();
    Say(name);
    Say(text);
    Say("\n");
}

const char *SignalName(int sig)
{
    switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal";
    }
}

void RestoreModes()
{
    if (modesTaken) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
    modesTaken = 0;
}

void RestoreModesAtExit() { RestoreModes(); }

// Ends the process by sig with its default action, as if the program had never caught it.
[[noreturn]] void EndBySignal(int sig)
{
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    _exit(128 + sig);
}

// The run did not stop in time: nothing but async-signal-safe calls from here on.
[[noreturn]] void EndNow(int sig)
{
    DeleteCreatedFiles();
    RestoreModes();
    EndBySignal(sig);
}

void OnStopSignal(int sig)
{
    int savedErrno = errno;
    if (stopSignal == 0) {
        stopSignal = sig;
        SayLine(SignalName(sig), ": stopping the run");
        ssize_t ignored = write(wakePipe[1], "s", 1);
        (void)ignored;
        alarm(kStopGraceSeconds);
    } else {
        SayLine(SignalName(sig), sig == stopSignal
                                     ? " received a second time: deleting the image files and ending now"
                                     : " received while stopping: deleting the image files and ending now");
        EndNow(sig);
    }
    errno = savedErrno;
}

void OnStopTimeout(int)
{
    if (stopTaken || stopSignal == 0) return;  // the program took the stop just before
    SayLine(SignalName(stopSignal), ": the run did not stop within 5 seconds: deleting the image files and ending now");
    EndNow(stopSignal);
}

// A crash gives the terminal back, then takes the action it had before (the default, or a
// sanitizer's report) through the signal raised again.
void OnFatalSignal(int sig)
{
    RestoreModes();
    ClearLiveLineFromSignal();
    for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
        if (kFatalSignals[i] == sig) sigaction(sig, &previousFatal[i], nullptr);
    raise(sig);
}

void Install(int sig, void (*handler)(int), struct sigaction *previous)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // One stop handler at a time, and the timeout never cuts into one.
    for (int stop : kStopSignals)
        sigaddset(&action.sa_mask, stop);
    sigaddset(&action.sa_mask, SIGALRM);
    sigaction(sig, &action, previous);
}

// A signal the program was started with ignored (nohup, a background job) stays ignored.
void InstallStopHandler(int sig)
{
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    if (current.sa_handler != SIG_IGN) Install(sig, OnStopSignal, nullptr);
}

// Keys one by one, without echo; ISIG stays, so Ctrl-C and Ctrl-Z still signal.
struct termios KeyModes()
{
    struct termios raw = savedModes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool InForeground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Ctrl-Z: the shell gets its terminal back as it was while the program is suspended; back in
// the foreground the program takes it again (async-signal-safe calls only).
void OnSuspend(int)
{
    int savedErrno = errno;
    const bool held = modesTaken;
    RestoreModes();
    ClearLiveLineFromSignal();  // the shell's lines come next; the line is drawn again after
    signal(SIGTSTP, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    const LONGLONG stoppedAt = MonotonicNanos();
    raise(SIGTSTP);  // stops here until SIGCONT
    LiveLineWasStopped(MonotonicNanos() - stoppedAt);
    Install(SIGTSTP, OnSuspend, nullptr);
    if (held && InForeground()) {
        struct termios raw = KeyModes();
        if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) modesTaken = 1;
    }
    errno = savedErrno;
}

// Only a terminal in the foreground: changing a background job's modes would stop it.
void TakeTerminal()
{
    if (isatty(STDIN_FILENO) != 1 || !InForeground()) return;
    if (tcgetattr(STDIN_FILENO, &savedModes) != 0) return;
    struct termios raw = KeyModes();
    for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
        Install(kFatalSignals[i], OnFatalSignal, &previousFatal[i]);
    struct sigaction suspend {};
    sigaction(SIGTSTP, nullptr, &suspend);
    if (suspend.sa_handler != SIG_IGN) Install(SIGTSTP, OnSuspend, nullptr);
    modesTaken = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) modesTaken = 0;
}

bool InputWaiting(int timeoutMs)
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, timeoutMs) == 1 && (input.revents & POLLIN) != 0;
}

// Reads all the terminal has sent; a lone ESC at the end waits briefly for the rest of a
// sequence, which a terminal sends in one piece.
int ReadEscapePresses()
{
    int presses = 0;
    unsigned char bytes[64];
    for (;;) {
        while (InputWaiting(0)) {
            ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
            if (got <= 0) break;
            presses += keys.Feed(bytes, static_cast<size_t>(got));
        }
        if (!keys.AwaitingAfterEscape()) break;
        if (!InputWaiting(kSequenceWaitMs)) {
            presses += keys.Pause();
            break;
        }
    }
    return presses;
}

void DrainWakePipe()
{
    char bytes[16];
    while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

// Both ways a stop reaches the program end the timeout: it is the program's to finish now.
bool TakeStopSignal()
{
    if (stopSignal == 0 || stopTaken) return false;
    DrainWakePipe();
    stopTaken = 1;
    alarm(0);
    return true;
}

void ReadKeys()
{
    if (!modesTaken || ReadEscapePresses() == 0) return;
    CurrentPresenter().notice("Escape pressed: stopping the run");
    user::TapKey(VK_ESCAPE);
}

}  // namespace

void AttachTerminal()
{
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    Install(SIGALRM, OnStopTimeout, nullptr);
    for (int sig : kStopSignals)
        InstallStopHandler(sig);
    TakeTerminal();
    std::atexit(RestoreModesAtExit);
}

int DetachTerminal(int exitCode)
{
    alarm(0);
    RestoreModes();
    ClearLiveLine();
    if (stopSignal == 0) return exitCode;
    std::fflush(nullptr);
    EndBySignal(stopSignal);
}

// From a stop signal on, Escape reads as tapped on every other read: the program may take
// its Escape baseline once or twice right after the signal (start-up, then the start of the
// run), and whichever reading it keeps, the next polls differ from it.
void PollTerminal(int vKey, bool readKeys)
{
    if (readKeys) {
        ReadKeys();
        LiveTick();  // work without a bar (the scroll test) still shows its clock moving
    }
    if (vKey != VK_ESCAPE) return;
    static bool tapNextRead = false;
    if (TakeStopSignal()) tapNextRead = true;
    if (!stopTaken) return;
    if (tapNextRead) user::TapKey(VK_ESCAPE);
    tapNextRead = !tapNextRead;
}

bool QuitOnStopSignal()
{
    ReadKeys();
    if (!TakeStopSignal()) return false;
    PostQuitMessage(128 + stopSignal);
    return true;
}

void WaitForTerminal(int timeoutMs)
{
    struct pollfd sources[2] = {{wakePipe[0], POLLIN, 0}, {modesTaken ? STDIN_FILENO : -1, POLLIN, 0}};
    poll(sources, 2, timeoutMs);
}

}  // namespace layer
