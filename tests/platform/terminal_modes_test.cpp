// The terminal's modes while the layer holds it, and on each way out: WinMain's return, a plain
// exit and a crash.
#include "platform/terminal/liveline.h"
#include "platform/terminal/session.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitized = true;
#else
constexpr bool AddressSanitized = false;
#endif

enum class WayOut { Detach, Exit, Segfault, Abort };

struct Case {
    const char *what;
    WayOut way;
    int signal;  // the status the child ends with: a signal, or 0 for exit code 0
};

// Names the case in test listings instead of its bytes.
void PrintTo(const Case &c, std::ostream *out) { *out << c.what; }

bool SameModes(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// The child takes the pseudo-terminal as its controlling terminal and standard input, reports
// the modes it set through the pipe, then leaves the chosen way.
[[noreturn]] void Child(int slave, int report, WayOut way)
{
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    layer::AttachTerminal();
    termios held{};
    tcgetattr(STDIN_FILENO, &held);
    if (write(report, &held, sizeof held) != static_cast<ssize_t>(sizeof held)) _exit(20);
    switch (way) {
    case WayOut::Detach: _exit(layer::DetachTerminal(0));
    case WayOut::Exit: std::exit(0);
    case WayOut::Segfault: raise(SIGSEGV); break;
    case WayOut::Abort: std::abort();
    }
    _exit(21);
}

class TerminalModes : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalModes, AreHeldWithoutEchoAndGivenBack)
{
    if (GetParam().way == WayOut::Segfault && AddressSanitized)
        GTEST_SKIP() << "under AddressSanitizer a crash ends in the sanitizer's report, which the sanitized suite "
                        "counts as a fault; the plain build checks this way out";
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    tcgetattr(slave, &before);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    if (child == 0) Child(slave, pipeEnds[1], GetParam().way);
    close(pipeEnds[1]);
    termios held{};
    ASSERT_EQ(read(pipeEnds[0], &held, sizeof held), static_cast<ssize_t>(sizeof held));
    int status = 0;
    waitpid(child, &status, 0);
    if (GetParam().signal != 0) {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(held.c_lflag & (ECHO | ICANON), 0u);
    EXPECT_NE(held.c_lflag & ISIG, 0u);
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_TRUE(SameModes(after, before));
    close(pipeEnds[0]);
    close(slave);
    close(master);
}

// A stop is only carried out in a process group that a shell could continue, so the tests of
// Ctrl-Z play the shell: a session leader on the pseudo-terminal runs job (which raises SIGTSTP)
// as a foreground job, calls whileStopped once it has stopped, continues it and ends with its
// exit status (30 and up where playing the shell went wrong).
template <typename Job, typename WhileStopped> pid_t StartShellWithJob(int slave, Job job, WhileStopped whileStopped)
{
    pid_t shell = fork();
    if (shell != 0) return shell;
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    signal(SIGTTOU, SIG_IGN);
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        dup2(slave, STDIN_FILENO);
        while (tcgetpgrp(STDIN_FILENO) != getpgrp())
            usleep(1000);
        signal(SIGTTOU, SIG_DFL);
        _exit(job());
    }
    setpgid(child, child);
    tcsetpgrp(slave, child);
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) _exit(30);
    if (!whileStopped()) _exit(31);
    kill(-child, SIGCONT);
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) _exit(32);
    _exit(WEXITSTATUS(status));
}

int ShellStatus(pid_t shell)
{
    int status = 0;
    waitpid(shell, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + status;
}

// Ctrl-Z hands the shell its terminal as it was; back in the foreground the keys are taken again.
TEST(TerminalSuspend, GivesTheModesBackWhileStoppedAndTakesThemAgain)
{
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    tcgetattr(slave, &before);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t shell = StartShellWithJob(
        slave,
        [&] {
            layer::AttachTerminal();
            raise(SIGTSTP);
            termios resumed{};
            tcgetattr(STDIN_FILENO, &resumed);
            if (write(report[1], &resumed, sizeof resumed) != static_cast<ssize_t>(sizeof resumed)) return 20;
            return layer::DetachTerminal(0);
        },
        [&] {
            termios whileStopped{};
            tcgetattr(slave, &whileStopped);
            return write(report[1], &whileStopped, sizeof whileStopped) == static_cast<ssize_t>(sizeof whileStopped);
        });
    close(report[1]);
    termios whileStopped{}, resumed{};
    ASSERT_EQ(read(report[0], &whileStopped, sizeof whileStopped), static_cast<ssize_t>(sizeof whileStopped));
    ASSERT_EQ(read(report[0], &resumed, sizeof resumed), static_cast<ssize_t>(sizeof resumed));
    EXPECT_EQ(ShellStatus(shell), 0);
    EXPECT_TRUE(SameModes(whileStopped, before));
    EXPECT_EQ(resumed.c_lflag & (ECHO | ICANON), 0u);
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_TRUE(SameModes(after, before));
    close(report[0]);
    close(slave);
    close(master);
}

// The shell's "Stopped" and its prompt get a clean line: the live line is taken off before the
// program stops, and drawn again by the first change once it runs on.
TEST(TerminalSuspend, TakesTheLiveLineOffWhileStopped)
{
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    pid_t shell = StartShellWithJob(
        slave,
        [&] {
            dup2(slave, STDERR_FILENO);
            layer::AttachTerminal();
            layer::LiveRunBegins("", 2, 0);
            layer::LiveStatusLine(" Pelorix Scrolling    0.5 MB Image");
            raise(SIGTSTP);
            layer::LiveStatusLine(" Pelorix Rotate 408 x 408, Size    0.48 MB");
            return layer::DetachTerminal(0);
        },
        [] { return true; });
    EXPECT_EQ(ShellStatus(shell), 0);
    close(slave);
    std::string shown;
    char bytes[4096];
    for (ssize_t got; (got = read(master, bytes, sizeof bytes)) > 0;)
        shown.append(bytes, static_cast<size_t>(got));
    close(master);
    const size_t resumed = shown.find("\rsize 1 of 2  Pelorix Rotate");
    ASSERT_NE(resumed, std::string::npos) << shown;
    const std::string beforeStop = shown.substr(0, resumed);
    const size_t drawn = beforeStop.find("\rsize 1 of 2  Pelorix Scrolling");
    ASSERT_NE(drawn, std::string::npos) << shown;
    const size_t lineEnd = beforeStop.find('\r', drawn + 1);
    ASSERT_NE(lineEnd, std::string::npos) << shown;
    const size_t width = lineEnd - drawn - 1;
    EXPECT_EQ(beforeStop.substr(lineEnd), "\r" + std::string(width, ' ') + "\r") << "not blanked:\n" << shown;
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TerminalModes,
                         ::testing::Values(Case{"WinMainReturns", WayOut::Detach, 0}, Case{"Exit", WayOut::Exit, 0},
                                           Case{"Segfault", WayOut::Segfault, SIGSEGV},
                                           Case{"Abort", WayOut::Abort, SIGABRT}),
                         [](const auto &info) { return std::string(info.param.what); });

}  // namespace
