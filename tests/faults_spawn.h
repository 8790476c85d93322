// Starting the built program in a directory of its own, under resource limits, and reading
// what it left behind: the harness of the fault tests.
#pragma once

#include "tests/testfiles.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace faults {

namespace fs = std::filesystem;

// AddressSanitizer reserves terabytes of shadow address space: it cannot start under RLIMIT_AS.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitized = true;
#else
constexpr bool AddressSanitized = false;
#endif

// A run needs the full line of the log's "Batch Commands:" too, so tests keep it in one place.
constexpr const char *RunCommands = "AUTO, MAXSIZE 8, NOVESA, RUNSECS 1";

// An entry of an earlier run, written before a faulty run to show that nothing of it is lost.
constexpr const char *EarlierEntry =
    " ####################################################################\n"
    " BMP Image Save/Load/Edit Test Version 2.2 Mon Dec 21 10:00:00 2026\n\n"
    "           an earlier run\n\n"
    "   Input Enlarge    Save    Load  Scroll  Scroll  Rotate     Use\n"
    "   Image Display         Display /Repeat Overall  90 deg    Fast\n"
    "  Mbytes    Secs    Secs    Secs   msecs  MB/Sec    Secs  BitBlt\n\n"
    "     0.5    0.00    0.00    0.00     0.0 30105.9    0.00      3\n\n"
    "  Linux Version 6.1, build 1\n"
    "                    End at Mon Dec 21 10:00:09 2026 \n \n";

struct Limits {
    rlim_t fileSize = RLIM_INFINITY;
    rlim_t addressSpace = RLIM_INFINITY;
    // Run as "nobody" when the tests run as root, so that permissions are enforced.
    bool unprivileged = false;
};

struct Outcome {
    bool finished = false;  // false: still running at the deadline, then killed
    bool exited = false;
    int code = -1;
    int signal = 0;
};

// A temporary folder holding the start directory "run" and the terminal's text "terminal.txt".
class Sandbox {
public:
    // parent: the system's temporary folder, unless a test needs a folder on a disk (a page
    // file, which a folder in memory cannot hold).
    explicit Sandbox(const fs::path &parent = fs::temp_directory_path()) : folder_("pelorix-faults-", parent)
    {
        // Open to an unprivileged child, which must reach run/ and write the terminal file.
        chmod(root().c_str(), 0777);
        fs::create_directory(run());
        chmod(run().c_str(), 0777);
    }
    ~Sandbox()
    {
        // A test may have taken the write permission away; the folder's removal needs it.
        std::error_code ignored;
        fs::permissions(run(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::path run() const { return root() / "run"; }
    fs::path log() const { return run() / "ROROdod.txt"; }
    fs::path terminal() const { return root() / "terminal.txt"; }
    fs::path root() const { return folder_.path(); }

private:
    testfiles::TempFolder folder_;
};

inline void WriteAll(const fs::path &path, const std::string &text,
                     fs::perms mode = fs::perms::owner_read | fs::perms::owner_write)
{
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

// Names in the start directory, sorted.
inline std::set<std::string> FilesIn(const fs::path &dir)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Words of the command line as the shell would split them.
inline std::vector<std::string> Words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The program a child runs. One that drops to user nobody gets a copy in the sandbox, with the
// display report program beside it as the program looks for it there: root reaches a build
// folder that nobody may not (a checkout under /root, mode 0700, or in a home folder).
inline std::string ProgramFor(const Sandbox &box, const Limits &limits)
{
    const fs::path built = PELRX_PATH;
    if (!limits.unprivileged || geteuid() != 0) return built.string();
    const fs::path folder = box.root() / "bin";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    for (const fs::path &file : {built, built.parent_path() / "vesa.exe"})
        if (fs::exists(file)) fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing);
    return (folder / built.filename()).string();
}

// The steps of a child before its program begins, each of which can fail.
enum class StartStep { OpenTerminal, EnterStartDirectory, DropRights, Execute };

inline const char *StartStepText(StartStep step)
{
    static const char *const texts[] = {"open the terminal file", "enter the start directory", "switch to user nobody",
                                        "execute the program"};
    return texts[int(step)];
}

// The step at which a child failed and the errno of that step; the child sends it up a pipe
// that its exec closes, so that the test says why it never started.
struct StartFailure {
    StartStep step = StartStep::OpenTerminal;
    int error = 0;
};

// Starts the program in the sandbox's start directory with no display; both standard
// streams go to the terminal file. A child that cannot start says why there and on the
// test's standard error, and exits 126 (before the exec) or 127 (the exec failed).
inline pid_t StartProgram(const Sandbox &box, const std::string &commandLine, const Limits &limits = {})
{
    std::vector<std::string> words = Words(commandLine);
    std::vector<char *> argv;
    std::string program = ProgramFor(box, limits);
    argv.push_back(program.data());
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string run = box.run().string();
    const std::string terminal = box.terminal().string();
    const bool dropRights = limits.unprivileged && geteuid() == 0;
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;  // the child then fails untold

    pid_t child = fork();
    if (child != 0) {
        close(report[1]);
        StartFailure failure;
        if (child > 0 && read(report[0], &failure, sizeof failure) == ssize_t(sizeof failure)) {
            std::ostringstream why;
            why << "StartProgram: the child could not " << StartStepText(failure.step) << " (" << program
                << (dropRights ? ", as user nobody" : "") << "): " << std::strerror(failure.error) << "\n";
            std::ofstream(terminal, std::ios::app) << why.str();
            std::cerr << why.str();
        }
        close(report[0]);
        return child;
    }
    // In the child: only calls that are safe after fork until exec.
    auto fail = [&](StartStep step, int code) {
        StartFailure failure{step, errno};
        ssize_t sent = write(report[1], &failure, sizeof failure);
        (void)sent;
        _exit(code);
    };
    int out = open(terminal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (out < 0) fail(StartStep::OpenTerminal, 126);
    if (chdir(run.c_str()) != 0) fail(StartStep::EnterStartDirectory, 126);
    dup2(out, 1);
    dup2(out, 2);
    close(out);
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    rlimit limit = {limits.fileSize, limits.fileSize};
    if (limits.fileSize != RLIM_INFINITY) {
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the program
    }
    limit = {limits.addressSpace, limits.addressSpace};
    if (limits.addressSpace != RLIM_INFINITY) setrlimit(RLIMIT_AS, &limit);
    // Root's own groups go too: nobody must not read what only group root may.
    if (dropRights && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
        fail(StartStep::DropRights, 126);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execv(argv[0], argv.data());
    fail(StartStep::Execute, 127);
    return -1;  // not reached: fail ends the child
}

// Waits for the child until the timeout; one still running then is killed.
inline Outcome AwaitProgram(pid_t child, int timeoutSeconds = 120)
{
    Outcome outcome;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            outcome.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

inline Outcome RunProgram(const Sandbox &box, const std::string &commandLine, const Limits &limits = {},
                          int timeoutSeconds = 120)
{
    return AwaitProgram(StartProgram(box, commandLine, limits), timeoutSeconds);
}

// What a shell command run in the sandbox's start directory left: its exit status and its
// standard output and standard error, kept apart.
struct Streams {
    int status = -1;
    std::string out, err;
};

inline Streams RunShell(const Sandbox &box, const std::string &command)
{
    std::string line = "cd '" + box.run().string() + "' && " + command + " > ../out.txt 2> ../err.txt";
    int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testfiles::ReadAll(box.root() / "out.txt"),
            testfiles::ReadAll(box.root() / "err.txt")};
}

// Runs the log checker on the sandbox's log; its findings go into report. True when well formed.
inline bool LogChecks(const Sandbox &box, std::vector<std::string> arguments, std::string *report)
{
    std::string checker = LOGCHECK_PATH;
    std::string log = box.log().string();
    std::vector<char *> argv = {checker.data(), log.data()};
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const fs::path findings = box.root() / "logcheck.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, findings.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        *report = "cannot start the log checker " + checker + ": " + std::strerror(failed);
        return false;
    }
    Outcome outcome = AwaitProgram(child, 30);
    *report = testfiles::ReadAll(findings);
    return outcome.exited && outcome.code == 0;
}

// The "  ERROR MESSAGE ... " line of the log, without its frame; empty when there is none.
inline std::string LoggedError(const Sandbox &box)
{
    std::istringstream in(testfiles::ReadAll(box.log()));
    const std::string head = "  ERROR MESSAGE ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(head, 0) == 0 && line.size() > head.size())
            return line.substr(head.size(), line.size() - head.size() - 1);
    return "";
}

// The last column (FastCount) of each results line of the log, in order.
inline std::vector<int> FastCounts(const Sandbox &box)
{
    std::istringstream in(testfiles::ReadAll(box.log()));
    std::vector<int> counts;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 63 || line.find_first_not_of(" 0123456789.-") != std::string::npos) continue;
        counts.push_back(std::atoi(line.c_str() + line.find_last_of(' ')));
    }
    return counts;
}

}  // namespace faults
