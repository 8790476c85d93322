// The stop signals inside the process: taken by a read of the Escape key or by the idle wait,
// and the ends they force when nothing takes them in time.
#include "platform/kernel/createdfiles.h"
#include "platform/terminal/session.h"
#include "platform/winapi.h"
#include "tests/testfiles.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void MakeImage(const fs::path &file)
{
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) _exit(10);
    CloseHandle(handle);
}

// A step that never reads the key (a huge allocation, say) is ended after the grace time.
TEST(TerminalSignalsDeathTest, UntakenStopDeletesTheImagesAfterTheGrace)
{
    const testfiles::TempFolder folder("terminal-signals-");
    const fs::path image = folder.path() / "image.bmp";
    EXPECT_EXIT(
        {
            layer::AttachTerminal();
            MakeImage(image);
            raise(SIGTERM);
            Sleep(10000);
            _exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "SIGTERM: the run did not stop within 5 seconds: deleting the image files");
    EXPECT_FALSE(fs::exists(image));
}

// A stop that arrives before the program takes its Escape baseline (twice in an unattended
// start) still differs from that baseline at the next polls.
TEST(TerminalSignalsDeathTest, StopBeforeTheBaselineReadsStillStopsTheRun)
{
    EXPECT_EXIT(
        {
            layer::AttachTerminal();
            raise(SIGINT);
            const SHORT startUpBaseline = GetAsyncKeyState(VK_ESCAPE);
            (void)startUpBaseline;
            const SHORT runBaseline = GetAsyncKeyState(VK_ESCAPE);
            int changes = 0;
            for (int poll = 0; poll < 2; ++poll)
                changes += GetAsyncKeyState(VK_ESCAPE) != runBaseline;
            _exit(changes > 0 ? 0 : 13);
        },
        ::testing::ExitedWithCode(0), "");
}

// Once a read has turned the signal into Escape, the program finishes on its own time, and
// ends by the signal only after WinMain.
TEST(TerminalSignalsDeathTest, EscapeReadTakesTheStopAndCancelsTheGrace)
{
    const testfiles::TempFolder folder("terminal-signals-");
    const fs::path image = folder.path() / "image.bmp";
    EXPECT_EXIT(
        {
            layer::AttachTerminal();
            MakeImage(image);
            raise(SIGINT);
            if (static_cast<uint16_t>(GetAsyncKeyState(VK_ESCAPE)) != 0x8001u) _exit(11);
            if (GetAsyncKeyState(VK_ESCAPE) != 0) _exit(12);
            Sleep(6000);  // longer than the grace: the program's own slow cleanup
            if (!fs::exists(image)) _exit(13);
            layer::DetachTerminal(0);
            _exit(14);
        },
        ::testing::KilledBySignal(SIGINT), "SIGINT: stopping the run");
    EXPECT_TRUE(fs::exists(image));  // nothing but the program's cleanup deletes it then
}

// Idle, the stop is the quit message, and after WinMain the process ends by the signal.
TEST(TerminalSignalsDeathTest, IdleWaitTurnsTheStopIntoQuit)
{
    EXPECT_EXIT(
        {
            layer::AttachTerminal();
            raise(SIGHUP);
            WaitMessage();
            MSG msg;
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) || msg.message != WM_QUIT ||
                msg.wParam != static_cast<WPARAM>(128 + SIGHUP))
                _exit(11);
            layer::DetachTerminal(static_cast<int>(msg.wParam));
            _exit(12);
        },
        ::testing::KilledBySignal(SIGHUP), "SIGHUP: stopping the run");
}

// Without a signal the exit code of WinMain goes through unchanged.
TEST(TerminalSignalsDeathTest, NoStopKeepsTheExitCode)
{
    EXPECT_EXIT(
        {
            layer::AttachTerminal();
            _exit(layer::DetachTerminal(7));
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
