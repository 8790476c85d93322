// Shared by the engine and image-operation tests: the program brought up headless in its own
// directory with a run started, and helpers to read blocks, files and the log.
#pragma once

#include "tests/app_fixture.h"

#include "app/fatalerror.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "engine/runphase.h"
#include "engine/startrun.h"
#include "imageops/holders.h"
#include "resources/ids.h"
#include "results/sizeresults.h"
#include "tests/testfiles.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace enginetest {

inline uint32_t Read32(const BYTE *at)
{
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

inline uint16_t Read16(const BYTE *at)
{
    uint16_t v;
    std::memcpy(&v, at, 2);
    return v;
}

inline std::vector<BYTE> FileBytes(const std::string &name)
{
    const std::string bytes = testfiles::ReadAll(name);
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// Fills an image's pixel bytes with a pattern that has no zero byte, so written bytes show.
inline void FillPixels(BYTE *block, int dim)
{
    BYTE *p = block + 54;
    for (size_t i = 0; i < (size_t)3 * dim * dim; ++i)
        p[i] = (BYTE)(1 + i % 251);
}

inline bool ExitCommandPosted()
{
    MSG message;
    while (PeekMessageA(&message, MainWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        if (message.wParam == IDM_EXIT) return true;
    return false;
}

class RunTest : public apptest::ProgramTest {
protected:
    void SetUp() override
    {
        BringUp("NOVESA RUNSECS 1");
        std::memset(SizeResult, 0, sizeof SizeResult);
    }
    void TearDown() override
    {
        testdesk::ReleaseKey(VK_ESCAPE);
        Cleanup();
    }
    void Start() { ASSERT_EQ(StartRun(), 1); }
    // Phases first..last of the current size, each expected to succeed.
    void RunPhases(int first, int last)
    {
        for (Phase = first; Phase <= last; ++Phase)
            ASSERT_EQ(RunPhase(), 1) << "phase " << Phase << ": " << ErrorText;
    }
    // One whole size as the main loop steps it, ending on the next size.
    void RunSize()
    {
        RunPhases(1, 12);
        ++SizeIndex;
        Phase = 1;
    }
};

}  // namespace enginetest
