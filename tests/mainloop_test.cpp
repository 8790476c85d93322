// The main loop, the fatal error path and the cleanup, on the headless desktop.
#include "tests/app_fixture.h"

#include "app/failure.h"
#include "app/fatalerror.h"
#include "app/mainloop.h"
#include "app/sizeladder.h"
#include "engine/runphase.h"
#include "engine/startrun.h"
#include "imageops/holders.h"
#include "imageops/imagefiles.h"
#include "resources/ids.h"
#include "results/resultslog.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

namespace {

using apptest::Exists;
using apptest::FileLines;
using apptest::ProgramTest;
using apptest::LeaveLeftover;
using apptest::Touch;

class MainLoopRun : public ProgramTest {};

// Index of the first line equal to text at or after from; -1 when there is none.
int FindLine(const std::vector<std::string> &lines, const std::string &text, int from = 0)
{
    for (int i = from; i < (int)lines.size(); ++i)
        if (lines[i] == text) return i;
    return -1;
}

TEST_F(MainLoopRun, FatalErrorLogsTellsTheUserAndCleansUp)
{
    BringUp("MAXSIZE 2");  // TopSizeIndex 5: the run's files are F[2] to F[4]
    ASSERT_EQ(OpenResultsLog(), 1);
    WriteLogHeader();
    for (int i = 0; i < LadderSize; ++i)
        LeaveLeftover(i);
    DisplaySource.valid = 1;
    SetErrorText("VirtualAlloc 4 - Cannot allocate %d MB memory Error %d 0x%8.8lx", 8, 8, 8ul);
    testdesk::AnswerNextMessageBox(IDOK);

    EXPECT_EQ(FatalError(), 0);

    EXPECT_EQ(QuitRequested, 1);
    EXPECT_EQ(DisplaySource.valid, 0);
    EXPECT_FALSE(LogIsOpen());
    EXPECT_EQ(EndBlockWritten, 1);
    auto boxes = testdesk::MessageBoxesSeen();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "VirtualAlloc 4 - Cannot allocate 8 MB memory Error 8 0x00000008");
    EXPECT_EQ(boxes[0].caption, "See Log File");
    EXPECT_EQ(boxes[0].type, (UINT)MB_OK);
    EXPECT_EQ(boxes[0].owner, MainWindow);
    // The error block, then the end-of-run block.
    auto lines = FileLines("ROROdod.txt");
    int error = FindLine(lines, "  ERROR MESSAGE VirtualAlloc 4 - Cannot allocate 8 MB memory Error 8 0x00000008 ");
    ASSERT_GE(error, 0);
    EXPECT_EQ(lines[error - 1], "");
    int end = -1;
    for (int i = error; i < (int)lines.size(); ++i)
        if (lines[i].rfind("                    End at ", 0) == 0) end = i;
    EXPECT_GT(end, error);
    for (int i = 0; i < LadderSize; ++i)
        EXPECT_EQ(Exists(LadderFile[i]), i < 2) << i;  // F[0] and F[1] are never the program's
}

TEST_F(MainLoopRun, SecondFatalErrorFindsTheLogClosed)
{
    BringUp("MAXSIZE 1");
    ASSERT_EQ(OpenResultsLog(), 1);
    WriteLogHeader();
    SetErrorText("Create Progress Window Failed Error 5 0x00000005");
    FatalError();
    auto before = FileLines("ROROdod.txt");
    LeaveLeftover(2);

    SetErrorText("startProgress failed Error 5 0x00000005");
    EXPECT_EQ(FatalError(), 0);

    EXPECT_EQ(FileLines("ROROdod.txt"), before);
    auto boxes = testdesk::MessageBoxesSeen();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "startProgress failed Error 5 0x00000005");
    EXPECT_FALSE(Exists(LadderFile[2]));
    EXPECT_EQ(QuitRequested, 1);
}

TEST_F(MainLoopRun, FatalErrorInAutoModeAsksNobody)
{
    BringUp("MAXSIZE 1 AUTO");
    SetErrorText("Escape Pressed");
    EXPECT_EQ(FatalError(), 0);
    EXPECT_TRUE(testdesk::MessageBoxesSeen().empty());
    EXPECT_EQ(QuitRequested, 1);
}

// The cleanup takes what a run leaves under the ladder's names whatever the top size is now
// (a lowered one included), and only that: the other files under those names stay.
TEST_F(MainLoopRun, CleanupDeletesTheLeftoversOfEverySizeAndNothingElse)
{
    BringUp("MAXSIZE 512");
    TopSizeIndex = 5;  // the combo box lowered it since start-up
    struct Case {
        int index;
        std::function<void()> make;
        bool deleted;
    } cases[] = {
        // F[7]'s headers under F[8]'s name, made before F[7] itself.
        {8,
         [] {
             LeaveLeftover(7);
             std::filesystem::rename(LadderFile[7], LadderFile[8]);
         },
         false},
        {2, [] { LeaveLeftover(2, LadderBytes[2]); }, true},      // a finished save
        {12, [] { LeaveLeftover(12); }, true},                    // above the top size of now
        {6, [] { LeaveLeftover(6, 3 << 20); }, true},             // killed after 3 of 8 pieces
        {7, [] { LeaveLeftover(7, 0); }, false},                  // empty, not above whole files of a run
        {10, [] { LeaveLeftover(10, 5 * 4096); }, true},          // a buffered piece cut on a page
        {11, [] { Touch(LadderFile[11]); }, false},               // someone else's file
        {4, [] { LeaveLeftover(4, BmpDataBytes(816)); }, false},  // a BMP file of 816 x 816 itself
        {5, [] { std::ofstream(LadderFile[5]) << std::string(1 << 20, 'x'); }, false},  // no headers
        {3, [] { LeaveLeftover(3, LadderBytes[3] + 4096); }, false},                    // larger than its save
        {9, [] { std::filesystem::create_directory(LadderFile[9]); }, false},
    };
    for (const Case &c : cases)
        c.make();
    ASSERT_EQ(OpenResultsLog(), 1);
    RunStarted = 1;

    Cleanup();

    EXPECT_FALSE(LogIsOpen());
    EXPECT_EQ(RunStarted, 0);
    EXPECT_EQ(QuitRequested, 0);  // the callers decide about leaving
    for (const Case &c : cases)
        EXPECT_EQ(Exists(LadderFile[c.index]), !c.deleted) << c.index;
    // A second cleanup finds nothing left to release and still deletes the files.
    LeaveLeftover(3);
    Cleanup();
    EXPECT_FALSE(Exists(LadderFile[3]));
}

// A run saves the sizes in order, so one killed at the start of a save leaves an empty file
// just above whole files of every smaller size and nothing larger. An empty file anywhere else
// was not left by a run: it stays, and a run that would write that name does not start.
TEST_F(MainLoopRun, AnEmptyFileIsALeftoverOnlyJustAboveWholeFilesOfARun)
{
    BringUp("MAXSIZE 8");
    auto whole = [](int i) { LeaveLeftover(i, LadderBytes[i]); };
    auto empty = [](int i) { LeaveLeftover(i, 0); };
    struct Case {
        const char *what;
        std::function<void()> make;
        int emptyIndex;
        bool deleted;
    } cases[] = {
        {"above whole files", [&] { whole(2), whole(3), empty(4); }, 4, true},
        {"the first size", [&] { empty(2); }, 2, true},
        {"a size missing below", [&] { whole(2), empty(4); }, 4, false},
        {"a part below", [&] { whole(2), LeaveLeftover(3, 4096), empty(4); }, 4, false},
        {"a larger file", [&] { whole(2), empty(3), LeaveLeftover(5); }, 3, false},
    };
    for (const Case &c : cases) {
        c.make();
        EXPECT_EQ(FirstForeignImageFile(TopSizeIndex), c.deleted ? 0 : c.emptyIndex) << c.what;
        Cleanup();
        EXPECT_EQ(Exists(LadderFile[c.emptyIndex]), !c.deleted) << c.what;
        for (int i = 2; i < LadderSize; ++i)
            std::filesystem::remove(LadderFile[i]);
    }
}

// Another run at work in the folder holds the lock on the log: its files look like leftovers,
// and the cleanup must leave them to it. Once the folder is free they are deleted.
TEST_F(MainLoopRun, CleanupLeavesTheFilesOfAnotherRunAtWork)
{
    BringUp("MAXSIZE 1");
    HANDLE otherRun = CreateFileA(LogFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(otherRun, INVALID_HANDLE_VALUE);
    OVERLAPPED where = {};
    where.OffsetHigh = 0x40000000;
    ASSERT_TRUE(LockFileEx(otherRun, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where));
    LeaveLeftover(2, LadderBytes[2]);
    LeaveLeftover(3);

    Cleanup();
    EXPECT_TRUE(Exists(LadderFile[2]));
    EXPECT_TRUE(Exists(LadderFile[3]));

    CloseHandle(otherRun);
    Cleanup();
    EXPECT_FALSE(Exists(LadderFile[2]));
    EXPECT_FALSE(Exists(LadderFile[3]));
}

// The cleanup ignores its failures, but a file of the run that stays is said.
TEST_F(MainLoopRun, CleanupTellsAFileOfTheRunItCannotDelete)
{
    BringUp("MAXSIZE 1 NOVESA");
    LeaveLeftover(2, LadderBytes[2]);
    NoteImageFileMade(2);
    std::filesystem::permissions(LadderFile[2], std::filesystem::perms::owner_read);  // read-only: refused

    testing::internal::CaptureStderr();
    Cleanup();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(Exists(LadderFile[2]));
    EXPECT_NE(said.find("Cannot delete B408x408.bmp Error 5 0x00000005: the file stays in the folder"),
              std::string::npos)
        << said;
    std::filesystem::permissions(LadderFile[2], std::filesystem::perms::owner_all);
    Cleanup();
    EXPECT_FALSE(Exists(LadderFile[2])) << "a file the cleanup could not delete stays the program's";
}

// A file the run's save created is the program's whatever became of it (a save cut short by a
// full disk may end anywhere).
TEST_F(MainLoopRun, CleanupDeletesAFileTheRunMadeWhateverItHolds)
{
    BringUp("MAXSIZE 1 NOVESA");
    ASSERT_EQ(StartRun(), 1);
    for (Phase = 1; Phase <= 5; ++Phase)
        ASSERT_EQ(RunPhase(), 1) << Phase;
    ASSERT_TRUE(Exists(LadderFile[2]));
    Touch(LadderFile[2]);

    Cleanup();

    EXPECT_FALSE(Exists(LadderFile[2]));
}

TEST_F(MainLoopRun, QuitMessageCleansUpAndGivesItsCode)
{
    BringUp("MAXSIZE 1");
    LeaveLeftover(2);
    PostQuitMessage(7);
    EXPECT_EQ(MainLoop(), 7);
    EXPECT_EQ(QuitRequested, 1);
    EXPECT_FALSE(Exists(LadderFile[2]));
}

TEST_F(MainLoopRun, ExitCommandEndsTheLoop)
{
    BringUp("MAXSIZE 1");
    LeaveLeftover(3);
    PostMessageA(MainWindow, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(MainLoop(), 0);
    EXPECT_EQ(QuitRequested, 1);
    EXPECT_FALSE(Exists(LadderFile[3]));
}

struct Trace {
    int phase;
    int size;
    std::string what;  // the words after the size: "", "after run", "after fprint" ...
};

std::vector<Trace> TraceLines(const std::vector<std::string> &lines)
{
    std::vector<Trace> traces;
    for (const std::string &line : lines) {
        int phase, size, consumed;
        if (std::sscanf(line.c_str(), " Phase %d Size %d %n", &phase, &size, &consumed) != 2) continue;
        std::string rest = line.substr(consumed);
        rest = rest.substr(0, rest.find("MB Free RAM"));
        while (!rest.empty() && rest.back() == ' ')
            rest.pop_back();
        traces.push_back({phase, size, rest});
    }
    return traces;
}

// A whole AUTO run of the two smallest sizes: phases 1 to 12 for sizes 2 and 3, one
// "after run" line per size naming the next size, then phase 13 once.
TEST_F(MainLoopRun, AutoRunStepsPhasesAndSizes)
{
    testdesk::Reset();
    std::string line = "AUTO MAXSIZE 1 RUNSECS 1 DEBUG NOVESA";
    EXPECT_EQ(StartUp(GetModuleHandleA(nullptr), line.data()), 0);

    std::map<int, std::vector<int>> starts;  // phase -> sizes of its start lines
    using PhaseAndSize = std::pair<int, int>;
    std::vector<PhaseAndSize> afterRun, afterPrint;
    for (const Trace &t : TraceLines(FileLines("ROROdod.txt"))) {
        if (t.what.empty())
            starts[t.phase].push_back(t.size);
        else if (t.what == "after run")
            afterRun.push_back({t.phase, t.size});
        else if (t.what == "after fprint")
            afterPrint.push_back({t.phase, t.size});
    }
    for (int phase = 1; phase <= 11; ++phase)
        EXPECT_EQ(starts[phase], (std::vector<int>{LadderBytes[2], LadderBytes[3]})) << phase;
    EXPECT_TRUE(starts[12].empty());
    EXPECT_EQ(afterPrint, (std::vector<PhaseAndSize>{{12, LadderBytes[2]}, {12, LadderBytes[3]}}));
    EXPECT_EQ(afterRun, (std::vector<PhaseAndSize>{{EndOfRunPhase, LadderBytes[3]}, {EndOfRunPhase, LadderBytes[4]}}));
    EXPECT_EQ(starts[EndOfRunPhase], std::vector<int>{LadderBytes[4]});
    EXPECT_EQ(Phase, 0);
    EXPECT_EQ(QuitRequested, 1);
    EXPECT_EQ(EndBlockWritten, 1);
    EXPECT_TRUE(testdesk::MessageBoxesSeen().empty());
    for (int i = 2; i < LadderSize; ++i)
        EXPECT_FALSE(Exists(LadderFile[i])) << i;
}

}  // namespace
