// A run worked from the control panel and the keyboard while the main loop steps it: sizes
// changed during the run, keys pressed before it, the files left when it ends.
#include "results/runlock.h"
#include "tests/app_fixture.h"

#include "app/controlpanel.h"
#include "app/mainwindow.h"
#include "app/mainloop.h"
#include "app/sizeladder.h"
#include "imageops/screenops.h"
#include "resources/ids.h"

#include <algorithm>

namespace {

using apptest::ActDuringModalLoop;
using apptest::Exists;
using apptest::FileLines;
using apptest::ProgramTest;
using apptest::ResultsLines;
using testdesk::FindByTemplate;
using testdesk::WhenTitleShows;

const char EndOfRunTitle[] = "   BMP Save/Load/Move/Edit Benchmark ";

class RunControl : public ProgramTest {
protected:
    void TearDown() override { testdesk::ReleaseKey(VK_ESCAPE); }
    // Run Tests from the menu, then the main loop until it ends.
    int RunTestsAndLoop()
    {
        testdesk::ChooseMenu(MainWindow, IDM_RUN_TESTS);
        return MainLoop();
    }
    // As a user during a run: About, OK, and in the panel that comes back, the combo item.
    static void PickSizeThroughHelp(int item)
    {
        testdesk::WhenModalDialogIdle([item](HWND about) {
            testdesk::Click(about, IDOK);
            ActDuringModalLoop([item] {
                testdesk::PickComboItem(FindByTemplate("DIALOG_8"), IDC_SIZE_COMBO, item);
                return true;
            });
        });
        testdesk::ChooseMenu(MainWindow, IDM_ABOUT);
    }
    static void ExitWhenTheRunHasEnded()
    {
        WhenTitleShows(EndOfRunTitle, [] { testdesk::Click(FindByTemplate("DIALOG_8"), IDC_EXIT); });
    }
};

bool AnyImageFileLeft()
{
    for (int i = 2; i < LadderSize; ++i)
        if (Exists(LadderFile[i])) return true;
    return false;
}

// A larger size chosen during the last size of a run: before that size's load the next
// size's image still exists and the run goes on to the new top; from its load on, the other
// slot's image is given back, and the run ends at the size it had.
TEST_F(RunControl, RaisingTheTopSizeDuringTheLastSize)
{
    struct Case {
        const char *whenTitle;
        int resultsLines;
    } cases[] = {
        {" Pelorix Saving B816x816.bmp", 4},   // the load of 816 x 816 not yet begun
        {" Pelorix Loading B816x816.bmp", 3},  // acted on once the load is done
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.whenTitle);
        ReleaseStartFolder();  // the earlier case's run holds the log, as its program would until its end
        std::filesystem::remove("ROROdod.txt");
        BringUp("MAXSIZE 2 MINTIME NOVESA");                          // 408, 576 and 816
        WhenTitleShows(c.whenTitle, [] { PickSizeThroughHelp(2); });  // 4.0: top index 6
        ExitWhenTheRunHasEnded();

        EXPECT_EQ(RunTestsAndLoop(), 0);

        EXPECT_EQ(TopSizeIndex, 6);
        EXPECT_EQ((int)ResultsLines().size(), c.resultsLines);
        auto lines = FileLines("ROROdod.txt");
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const std::string &l) { return l.rfind("                    End at ", 0) == 0; }));
        EXPECT_FALSE(AnyImageFileLeft());
    }
}

// A whole run keeps its files until Exit; a smaller size chosen in between must not keep
// the larger files from the cleanup.
TEST_F(RunControl, ExitAfterLoweringTheTopSizeLeavesNoImageFile)
{
    BringUp("MAXSIZE 2 MINTIME NOVESA");
    WhenTitleShows(EndOfRunTitle, [] {
        for (int i = 2; i < 5; ++i)
            EXPECT_TRUE(Exists(LadderFile[i])) << i;
        HWND panel = FindByTemplate("DIALOG_8");
        testdesk::PickComboItem(panel, IDC_SIZE_COMBO, 0);  // 1.0: top index 4
        testdesk::Click(panel, IDC_EXIT);
    });

    EXPECT_EQ(RunTestsAndLoop(), 0);

    EXPECT_EQ(TopSizeIndex, 4);
    EXPECT_FALSE(AnyImageFileLeft());
}

// Alt+F4 on the main window after a run ends the program as its close box does: the image
// files the run kept are deleted.
TEST_F(RunControl, AltF4OnTheMainWindowEndsTheProgramAndDeletesTheImages)
{
    BringUp("MAXSIZE 1 MINTIME NOVESA");
    WhenTitleShows(EndOfRunTitle, [] {
        EXPECT_TRUE(AnyImageFileLeft());
        RECT main = testdesk::ScreenRect(MainWindow);
        testdesk::PointerClick(main.right - 20, main.bottom - 20);  // the main window, not the panel
        testdesk::KeyWithAlt(VK_F4);
        testdesk::DispatchPending();
        if (IsWindow(MainWindow)) {  // end the program all the same, so that the test does not hang
            ADD_FAILURE() << "Alt+F4 left the main window";
            testdesk::Click(FindByTemplate("DIALOG_8"), IDC_EXIT);
        }
    });

    EXPECT_EQ(RunTestsAndLoop(), 0);

    EXPECT_FALSE(IsWindow(MainWindow));
    EXPECT_FALSE(AnyImageFileLeft());
}

// Escape pressed on the panel before the run: the run must not count it as a stop.
TEST_F(RunControl, EscapePressedBeforeTheRunDoesNotStopIt)
{
    BringUp("MAXSIZE 1 MINTIME NOVESA");
    ShowPanel(MainWindow);
    testdesk::PressKey(VK_ESCAPE);
    testdesk::ReleaseKey(VK_ESCAPE);
    ExitWhenTheRunHasEnded();

    EXPECT_EQ(RunTestsAndLoop(), 0);

    EXPECT_EQ((int)ResultsLines().size(), 2);
    EXPECT_TRUE(testdesk::MessageBoxesSeen().empty());
}

}  // namespace
