// The exit status: how the start and the run ended, and the quit code, decide it together.
#include "app/exitstatus.h"

#include <gtest/gtest.h>

namespace {

TEST(ExitStatus, AFailedStartOutweighsAFailedRunAndEitherTheQuitCode)
{
    struct Case {
        const char *name;
        bool startFailed;
        bool runFailed;
        int quitCode;
        int status;
    } cases[] = {
        {"a run that finished", false, false, 0, 0},
        {"an interactive start nobody can answer", false, false, 2, 2},
        {"a run on the error path", false, true, 0, ExitRunFailed},
        {"a start that could not run", true, false, 0, ExitCouldNotStart},
        {"a failed start with a failed run", true, true, 0, ExitCouldNotStart},
        {"a failed run and a quit code", false, true, 2, ExitRunFailed},
        {"a failed start and a quit code", true, false, 1, ExitCouldNotStart},
    };
    for (const Case &c : cases) {
        ForgetExitNotes();
        if (c.runFailed) NoteRunFailed();
        if (c.startFailed) NoteStartFailed();
        EXPECT_EQ(ProgramExitStatus(c.quitCode), c.status) << c.name;
    }
    ForgetExitNotes();
    EXPECT_EQ(ProgramExitStatus(0), 0) << "a fresh start forgets both";
}

}  // namespace
