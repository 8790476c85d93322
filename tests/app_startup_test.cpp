// Start-up: the main window, the texts the control panel shows and the batch parameters
// as a whole program start leaves them.
#include "tests/app_fixture.h"

#include "app/sizeladder.h"
#include "system/memmonitor.h"
#include "system/sysdesc.h"

#include <cstring>

namespace {

using apptest::ProgramTest;

class StartUpWindow : public ProgramTest {};

TEST_F(StartUpWindow, CreatesTheFullScreenMainWindow)
{
    BringUp("");
    ASSERT_NE(MainWindow, nullptr);
    EXPECT_EQ(testdesk::FindByClass("Pelorix"), MainWindow);
    EXPECT_EQ(testdesk::Title(MainWindow), " BMP Save/Load/Move/Edit Benchmark ");
    EXPECT_TRUE(IsWindowVisible(MainWindow));
    // Maximised, as on Windows: the frame lies beyond the screen's edges.
    RECT r;
    GetWindowRect(MainWindow, &r);
    const int frameX = GetSystemMetrics(SM_CXFIXEDFRAME), frameY = GetSystemMetrics(SM_CYFIXEDFRAME);
    EXPECT_EQ(r.left, -frameX);
    EXPECT_EQ(r.top, -frameY);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN) + 2 * frameX);
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN) + 2 * frameY);
    // The caption and the menu bar at the screen's top, the client area below them.
    RECT client;
    GetClientRect(MainWindow, &client);
    POINT origin{0, 0};
    ClientToScreen(MainWindow, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYSCREEN) - origin.y);
    EXPECT_NE(GetMenu(MainWindow), nullptr);  // the class menu "GenericMenu"
    EXPECT_EQ(ProgramInstance, GetModuleHandleA(nullptr));
}

// Where the system would maximise the window with its caption above the screen (Wine lays a
// pop-up window's menu bar there too), the window answers with a place that keeps the caption,
// the status line, on the screen and only the frame beyond the edges.
TEST_F(StartUpWindow, MaximisedWindowKeepsItsCaptionOnTheScreen)
{
    BringUp("");
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const int frameX = GetSystemMetrics(SM_CXFIXEDFRAME), frameY = GetSystemMetrics(SM_CYFIXEDFRAME);
    const int menu = GetSystemMetrics(SM_CYMENU);
    MINMAXINFO limits = {};
    limits.ptMaxPosition = POINT{-frameX, -frameY - menu};
    limits.ptMaxSize = POINT{width + 2 * frameX, height + 2 * frameY + menu};
    EXPECT_EQ(SendMessageA(MainWindow, WM_GETMINMAXINFO, 0, (LPARAM)&limits), 0);
    // Inside the frame the window covers the screen exactly: caption at the top edge.
    EXPECT_EQ(limits.ptMaxPosition.x + frameX, 0);
    EXPECT_EQ(limits.ptMaxPosition.y + frameY, 0);
    EXPECT_EQ(limits.ptMaxPosition.x + limits.ptMaxSize.x - frameX, width);
    EXPECT_EQ(limits.ptMaxPosition.y + limits.ptMaxSize.y - frameY, height);
}

TEST_F(StartUpWindow, EmptyCommandLineKeepsEveryStartValue)
{
    BringUp("");
    EXPECT_STREQ(BatchCommands, "");
    EXPECT_STREQ(CommandsText, "");
    EXPECT_EQ(RunSeconds, 2);
    EXPECT_EQ(AutoMode, 0);
    EXPECT_EQ(DebugTrace, 0);
    EXPECT_EQ(MinTime, 0);
    EXPECT_EQ(WriteThrough, 0);
    EXPECT_EQ(TopSizeIndex, TopSizeFromMemory(TotalPhysMemory));
    EXPECT_EQ(TopSizeMB, TopSizeMBFor(TopSizeIndex));
}

TEST_F(StartUpWindow, CommandLineIsUpperCasedIntoTheCommandsText)
{
    BringUp("auto, maxsize 64 \xe9t\xe9");
    EXPECT_STREQ(BatchCommands, "AUTO, MAXSIZE 64 \xe9T\xe9");  // a to z only
    EXPECT_STREQ(CommandsText, " Commands AUTO, MAXSIZE 64 \xe9T\xe9");
    EXPECT_EQ(AutoMode, 1);
    EXPECT_EQ(TopSizeIndex, 10);
    EXPECT_EQ(TopSizeMB, 64);
    EXPECT_EQ(LadderDim[TopSizeIndex - 1], 4608);
}

TEST_F(StartUpWindow, OneCharacterLineGivesNoCommandsText)
{
    BringUp("x");
    EXPECT_STREQ(BatchCommands, "X");
    EXPECT_STREQ(CommandsText, "");
}

TEST_F(StartUpWindow, OverlongCommandLineIsCut)
{
    std::string line = "MAXSIZE 2 " + std::string(400, 'q');
    BringUp(line);
    EXPECT_EQ(std::strlen(BatchCommands), 255u);
    EXPECT_EQ(std::string(BatchCommands, 10), "MAXSIZE 2 ");
    EXPECT_EQ(TopSizeIndex, 5);
}

TEST_F(StartUpWindow, MaxSizeReplacesTheMemoryChoiceUpwards)
{
    BringUp("MAXSIZE 512");
    EXPECT_EQ(TopSizeIndex, LadderSize);
    EXPECT_EQ(TopSizeMB, 512);
    BringUp("MAXSIZE 1");
    EXPECT_EQ(TopSizeIndex, 4);
    EXPECT_EQ(TopSizeMB, 0);
}

TEST_F(StartUpWindow, DirectoriesAreTheStartDirectory)
{
    BringUp("");
    std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(StartDirectory, here);
    EXPECT_EQ(SelectDirectory, here);
}

TEST_F(StartUpWindow, ScreenAndDiskTexts)
{
    BringUp("");
    char expected[104];
    if (ScreenRefresh > 1)
        std::snprintf(expected, sizeof expected, " Screen setting %d x %d x %d, at %d Hz", ScreenWidth, ScreenHeight,
                      ScreenBits, ScreenRefresh);
    else
        std::snprintf(expected, sizeof expected, " Initial screen setting %d x %d x %d, at default Hz", ScreenWidth,
                      ScreenHeight, ScreenBits);
    EXPECT_STREQ(ScreenText, expected);
    EXPECT_GT(ScreenWidth, 0);
    EXPECT_GT(ScreenBits, 0);
    EXPECT_EQ(std::string(DiskFreeText), "  Free disk space MB \t" + std::to_string((int)FreeDiskMB));
}

TEST_F(StartUpWindow, MemoryStartLinesInWholeMegabytes)
{
    BringUp("");
    const MEMORYSTATUSEX &s = MemoryMonitor::Status;
    const std::pair<const char *, long long> lines[7] = {
        {"  Mbytes of physical memory    \t", (long long)(s.ullTotalPhys >> 20)},
        {"  Percent of memory in use     \t", s.dwMemoryLoad},
        {"  Free physical memory Mbytes  \t", (long long)(s.ullAvailPhys >> 20)},
        {"  Mbytes of paging file        \t", (long long)(s.ullTotalPageFile >> 20)},
        {"  Free Mbytes of paging file   \t", (long long)(s.ullAvailPageFile >> 20)},
        {"  User Mbytes of virtual space \t", (long long)(s.ullTotalVirtual >> 20)},
        {"  Free user virtual Mbytes     \t", (long long)(s.ullAvailVirtual >> 20)},
    };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(std::string(MemoryStartLines[i]), lines[i].first + std::to_string((int)lines[i].second)) << i;
    // The extremes start from the same sample.
    EXPECT_EQ(MemoryMonitor::MaxMemoryLoad, s.dwMemoryLoad);
    EXPECT_LE(MemoryMonitor::MinAvailPhys, s.ullAvailPhys);
}

}  // namespace
