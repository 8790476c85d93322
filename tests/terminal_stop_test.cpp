// Stopping an unattended run from its terminal: Escape and the stop signals end it through the
// log's error block and the cleanup, the images are deleted and the terminal is given back.
#include "tests/terminal_pty.h"

#include <gtest/gtest.h>

namespace {

using namespace terminal;

// Large enough to be well inside the run when the first size scrolls.
constexpr const char *StopCommands = "AUTO, MAXSIZE 128, NOVESA, RUNSECS 5";
// Shown once the first image file has been saved.
constexpr const char *MidRun = "Pelorix Scrolling";

// Starts the run and waits until it is under way with an image file on disk; also checks
// that the terminal was taken: no echo, no line buffering, but Ctrl-C still signals.
void StartMidRun(PtyRun &run, const faults::Sandbox &box)
{
    StartInPty(run, box, StopCommands);
    ASSERT_GT(run.child, 0);
    ASSERT_TRUE(ReadUntilShown(run, MidRun)) << run.shown;
    ASSERT_TRUE(faults::fs::exists(box.run() / "B408x408.bmp"));
    termios during = ModesNow(run);
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON), 0u);
    EXPECT_NE(during.c_lflag & ISIG, 0u);
}

// The run ended through the program's own fatal error path: a well-formed log entry with
// "Escape Pressed", nothing left but the log, the terminal as it was.
void ExpectStoppedCleanly(const PtyRun &run, const faults::Sandbox &box)
{
    std::string report;
    EXPECT_TRUE(faults::LogChecks(
        box, {"--error", "Escape Pressed", "--os", "posix", "--commands", StopCommands, "--no-vesa"}, &report))
        << report;
    EXPECT_EQ(faults::FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
    EXPECT_TRUE(SameModes(ModesNow(run), run.modesBefore));
}

TEST(TerminalStop, EscapeKeyEndsTheRunThroughTheErrorPath)
{
    faults::Sandbox box;
    PtyRun run;
    StartMidRun(run, box);
    Type(run, "\x1b");
    faults::Outcome outcome = ReadToEnd(run);
    ASSERT_TRUE(outcome.finished) << run.shown;
    EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 1);  // the run failed: a script must not take it for a finished one
    EXPECT_NE(run.shown.find("Escape pressed: stopping the run"), std::string::npos) << run.shown;
    ExpectStoppedCleanly(run, box);
}

// An arrow key and a typed letter are no Escape: the run goes on until the real one comes.
TEST(TerminalStop, OtherKeysDoNotStopTheRun)
{
    faults::Sandbox box;
    PtyRun run;
    StartMidRun(run, box);
    Type(run, "\x1b[A\x1bOPx");
    ASSERT_FALSE(ReadUntilShown(run, "Escape pressed", 1)) << run.shown;
    EXPECT_EQ(run.shown.find("^["), std::string::npos) << "keys were echoed";
    Type(run, "\x1b");
    faults::Outcome outcome = ReadToEnd(run);
    ASSERT_TRUE(outcome.finished);
    ExpectStoppedCleanly(run, box);
}

struct StopSignal {
    const char *name;
    int signal;
    bool typed;  // Ctrl-C on the terminal rather than kill
};

// Names the case in test listings instead of its bytes.
void PrintTo(const StopSignal &c, std::ostream *out) { *out << c.name; }

class TerminalStopSignal : public ::testing::TestWithParam<StopSignal> {};

void Send(const PtyRun &run, const StopSignal &stop)
{
    if (stop.typed)
        Type(run, "\x03");
    else
        kill(run.child, stop.signal);
}

// The signal is an Escape press for the run, and the shell still learns of it.
TEST_P(TerminalStopSignal, EndsTheRunThroughTheErrorPathAndThenBySignal)
{
    faults::Sandbox box;
    PtyRun run;
    StartMidRun(run, box);
    Send(run, GetParam());
    faults::Outcome outcome = ReadToEnd(run);
    ASSERT_TRUE(outcome.finished) << run.shown;
    EXPECT_EQ(outcome.signal, GetParam().signal) << run.shown;
    std::string said = std::string(GetParam().name) + ": stopping the run";
    EXPECT_NE(run.shown.find(said), std::string::npos) << run.shown;
    ExpectStoppedCleanly(run, box);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalStopSignal,
                         ::testing::Values(StopSignal{"SIGINT", SIGINT, true}, StopSignal{"SIGTERM", SIGTERM, false},
                                           StopSignal{"SIGHUP", SIGHUP, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// In the one-second pause nothing reads the Escape key: a second Ctrl-C does not wait for
// it, but deletes the images from the signal handler and ends the program at once.
TEST(TerminalStop, SecondCtrlCEndsAtOnceAndDeletesTheImages)
{
    faults::Sandbox box;
    PtyRun run;
    StartInPty(run, box, StopCommands);
    ASSERT_TRUE(ReadUntilShown(run, "Display Rotated Image 1 Second")) << run.shown;
    ASSERT_TRUE(faults::fs::exists(box.run() / "B408x408.bmp"));
    Type(run, "\x03");
    ASSERT_TRUE(ReadUntilShown(run, "SIGINT: stopping the run", 5)) << run.shown;
    Type(run, "\x03");
    faults::Outcome outcome = ReadToEnd(run);
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.signal, SIGINT);
    EXPECT_NE(run.shown.find("SIGINT received a second time: deleting the image files and ending now"),
              std::string::npos)
        << run.shown;
    EXPECT_EQ(faults::FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
    EXPECT_TRUE(SameModes(ModesNow(run), run.modesBefore));
}

}  // namespace
