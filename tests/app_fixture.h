// Shared by the program shell's tests: a fresh headless desktop, a temporary working
// directory, and the program brought up as WinMain does before its automatic start.
#pragma once

#include "app/runstate.h"
#include "app/sizeladder.h"
#include "app/startup.h"
#include "imageops/bmpimage.h"
#include "platform/testdesk.h"
#include "results/runlock.h"
#include "tests/testfiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

// Makes and enters its own directory; leaves and removes it at the end.
class TempWorkDir {
public:
    TempWorkDir() { std::filesystem::current_path(folder_.path()); }
    // A run holds its folder's log until the program ends, which a test does not: let it go
    // first, or Windows keeps the folder from being removed.
    ~TempWorkDir()
    {
        ReleaseStartFolder();
        std::filesystem::current_path(previous_);
    }
    const std::filesystem::path &path() const { return folder_.path(); }

private:
    std::filesystem::path previous_ = std::filesystem::current_path();
    testfiles::TempFolder folder_{"pelorix-app-"};
};

inline void Touch(const std::string &name) { std::ofstream(name) << "x"; }
inline bool Exists(const std::string &name) { return std::filesystem::exists(name); }

// F[i] as a run leaves it: the program's headers for D[i] x D[i], then zeros to bytes in all;
// by default the size's first piece, as a save killed after it (B[i] once a save is done).
inline void LeaveLeftover(int i, long bytes = -1)
{
    std::vector<BYTE> content(bytes < 0 ? (size_t)(LadderBytes[i] / LadderPieces[i]) : (size_t)bytes, 0);
    if (content.size() >= (size_t)BmpPixelOffset) {
        WriteBmpFileHeader(content.data(), (int)BmpDataBytes(LadderDim[i]));
        WriteBmpInfoHeader(content.data(), LadderDim[i]);
    }
    std::ofstream(LadderFile[i], std::ios::binary).write((const char *)content.data(), (std::streamsize)content.size());
}

inline std::vector<std::string> FileLines(const std::string &name)
{
    std::istringstream in(testfiles::ReadAll(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // the Windows program's line ends
        lines.push_back(line);
    }
    return lines;
}

// Results lines of the log: the lines of eight numbers.
inline std::vector<std::string> ResultsLines()
{
    std::vector<std::string> lines;
    for (const std::string &line : FileLines("ROROdod.txt")) {
        double values[7];
        int fast;
        if (std::sscanf(line.c_str(), " %lf %lf %lf %lf %lf %lf %lf %d", &values[0], &values[1], &values[2], &values[3],
                        &values[4], &values[5], &values[6], &fast) == 8)
            lines.push_back(line);
    }
    return lines;
}

// Acts as the user while a modal loop (a help dialog, a message box) runs: the action is
// posted to a window of the test's own and runs when that loop dispatches it. It returns
// false to be tried again at the loop's next turn (the dialog may not be open yet).
inline std::function<bool()> &PendingAction()
{
    static std::function<bool()> action;
    return action;
}

inline LRESULT CALLBACK ActorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_USER) return DefWindowProcA(window, message, wParam, lParam);
    if (PendingAction() && !PendingAction()()) {
        if (wParam < 1000) PostMessageA(window, WM_USER, wParam + 1, 0);
        return 0;
    }
    PendingAction() = nullptr;
    return 0;
}

inline void ActDuringModalLoop(std::function<bool()> action)
{
    WNDCLASSA actorClass = {};
    actorClass.lpfnWndProc = ActorProc;
    actorClass.hInstance = GetModuleHandleA(nullptr);
    actorClass.lpszClassName = "AppTestActor";
    RegisterClassA(&actorClass);  // fails harmlessly when already registered
    HWND actor = CreateWindowExA(0, "AppTestActor", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    PendingAction() = std::move(action);
    PostMessageA(actor, WM_USER, 0, 0);
}

// The program as start-up leaves it before the automatic start and the main loop. The
// display report is off: the tests do not exercise the outside program.
class ProgramTest : public ::testing::Test {
protected:
    void BringUp(std::string commandLine)
    {
        testdesk::Reset();
        ASSERT_EQ(BringUpProgram(GetModuleHandleA(nullptr), commandLine.data()), 1);
        RunVesaReport = 0;
    }
    TempWorkDir workDir_;
};

}  // namespace apptest
