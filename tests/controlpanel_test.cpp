// The control panel, the menu commands and the help dialogs, worked as a user would.
#include "tests/app_fixture.h"

#include "app/controlpanel.h"
#include "app/fatalerror.h"
#include "app/mainloop.h"
#include "app/mainwindow.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "engine/runphase.h"
#include "engine/startrun.h"
#include "resources/ids.h"
#include "results/resultslog.h"
#include "system/sysdesc.h"

#include <cstring>

namespace {

using apptest::ActDuringModalLoop;
using apptest::Exists;
using apptest::ProgramTest;
using apptest::LeaveLeftover;
using testdesk::FindByTemplate;
using testdesk::ListItems;

const char WarningText[] = "WARNING: Insufficient Disk Space\nReduce Maxumum Image Size";

class PanelTest : public ProgramTest {
protected:
    // The program at its first idle moment, with as much free disk as the test says.
    HWND OpenPanel(const char *commandLine, double freeDiskMB = 1e6)
    {
        BringUp(commandLine);
        FreeDiskMB = freeDiskMB;
        return ShowPanel(MainWindow);
    }
    std::string WriteThroughLine(const char *flag)
    {
        return std::string(flag) + " Results are saved in log file ROROdod.txt";
    }
    std::vector<testdesk::MessageBoxSeen> Warnings()
    {
        std::vector<testdesk::MessageBoxSeen> warnings;
        for (auto &box : testdesk::MessageBoxesSeen())
            if (box.caption == "WARNING") warnings.push_back(box);
        return warnings;
    }
};

// The help dialogs and the menu commands that open them.
const std::pair<int, const char *> HelpDialogs[] = {{IDM_ABOUT, "AboutBox"},
                                                    {IDM_DESCRIPTION, "RelHelp"},
                                                    {IDM_BATCH_HELP, "BatchHelp"},
                                                    {IDM_VERSION_INFO, "VersionInfo"}};

using ControlPanel = PanelTest;
using MainWindowMenu = PanelTest;
using HelpDialog = PanelTest;

TEST_F(ControlPanel, TopBoxWithoutBatchParameters)
{
    HWND panel = OpenPanel("");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(FindByTemplate("DIALOG_8"), panel);
    EXPECT_EQ(ControlPanelWindow, panel);
    EXPECT_EQ(ListItems(panel, IDC_TOP_BOX),
              (std::vector<std::string>{OsText, CpuText, WriteThroughLine(" No WRITE_THROUGH flag. "), " "}));
    EXPECT_EQ(ListItems(panel, IDC_BOTTOM_BOX), std::vector<std::string>{ScreenText});
    EXPECT_FALSE(testdesk::IsChecked(panel, IDC_WRITE_THROUGH));
}

TEST_F(ControlPanel, TopBoxWithBatchParameters)
{
    HWND panel = OpenPanel("writethru, maxsize 8");
    EXPECT_EQ(ListItems(panel, IDC_TOP_BOX),
              (std::vector<std::string>{OsText, CpuText, " Commands WRITETHRU, MAXSIZE 8",
                                        WriteThroughLine(" Use WRITE_THROUGH flag. "), " "}));
    EXPECT_TRUE(testdesk::IsChecked(panel, IDC_WRITE_THROUGH));
}

TEST_F(ControlPanel, LeftBoxBeforeAndAfterARun)
{
    HWND panel = OpenPanel("");
    std::vector<std::string> start = {"  Memory Status Start"};
    for (const char *line : MemoryStartLines)
        start.push_back(line);
    start.push_back(DiskFreeText);
    EXPECT_EQ(ListItems(panel, IDC_LEFT_BOX), start);
    EXPECT_EQ(testdesk::TabStops(panel, IDC_LEFT_BOX), (std::vector<int>{120, 130, 140}));

    RunStarted = 1;
    for (int i = 0; i < 7; ++i)
        std::snprintf(MemoryMaxLines[i], sizeof MemoryMaxLines[i], "max line %d", i);
    panel = ShowPanel(MainWindow);
    std::vector<std::string> after = start;
    after.push_back(" ");
    after.push_back("  Memory Status Maximum Use");
    for (int i = 1; i < 7; ++i)
        after.push_back("max line " + std::to_string(i));
    EXPECT_EQ(ListItems(panel, IDC_LEFT_BOX), after);
    EXPECT_EQ(after.size(), 17u);
}

TEST_F(ControlPanel, ComboOpensOnTheTopSize)
{
    const std::vector<std::string> items = {"     1.0", "     2.0", "     4.0", "     8.0", "    16.0",
                                            "    32.0", "    64.0", "   128.0", "   256.0", "   512.0"};
    for (auto [commandLine, item] : {std::pair{"MAXSIZE 512", 9}, {"MAXSIZE 1", 0}, {"MAXSIZE 64", 6}}) {
        SCOPED_TRACE(commandLine);
        HWND panel = OpenPanel(commandLine);
        EXPECT_EQ(ListItems(panel, IDC_SIZE_COMBO), items);
        EXPECT_EQ(testdesk::SelectedIndex(panel, IDC_SIZE_COMBO), item);
    }
}

TEST_F(ControlPanel, DiskWarningWhenThePanelOpens)
{
    struct Case {
        const char *commandLine;
        double freeMB;
        bool warns;
    } cases[] = {
        {"MAXSIZE 512", 1000.0, true},   // 500 < 512
        {"MAXSIZE 512", 1024.9, false},  // 512 is not less than 512
        {"MAXSIZE 1", 0.0, false},       // TopSizeMB 0 never warns
        {"MAXSIZE 2", 3.0, true},        // 1 < 2
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commandLine + std::string(" ") + std::to_string(c.freeMB));
        std::memset(ErrorText, 0, sizeof ErrorText);
        OpenPanel(c.commandLine, c.freeMB);
        auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
        if (!c.warns) continue;
        EXPECT_EQ(warnings[0].text, WarningText);
        EXPECT_EQ(warnings[0].type, 0x30u);
        EXPECT_EQ(warnings[0].owner, MainWindow);
        EXPECT_STREQ(ErrorText, WarningText);
    }
}

TEST_F(ControlPanel, ComboChangeSetsTheTopSizeAndWarnsAtOnce)
{
    HWND panel = OpenPanel("MAXSIZE 1", 100.0);
    ASSERT_TRUE(Warnings().empty());

    testdesk::PickComboItem(panel, IDC_SIZE_COMBO, 6);
    EXPECT_EQ(TopSizeIndex, 10);
    EXPECT_EQ(TopSizeMB, 64);
    EXPECT_EQ(Warnings().size(), 1u);              // 50 < 64
    EXPECT_EQ(FindByTemplate("DIALOG_8"), panel);  // not re-created

    testdesk::PickComboItem(panel, IDC_SIZE_COMBO, 5);
    EXPECT_EQ(TopSizeIndex, 9);
    EXPECT_EQ(TopSizeMB, 32);
    EXPECT_EQ(Warnings().size(), 1u);
}

// An unattended run shows the panel at its end too; its warning must not wait for anyone, and
// the log keeps its format: the entry still ends with its End line and the line of one blank.
TEST_F(ControlPanel, UnderAutoTheEndOfRunWarningGoesToTheTerminal)
{
    BringUp("AUTO, MAXSIZE 512, NOVESA");
    FreeDiskMB = 1000.0;  // 500 < 512
    ASSERT_EQ(StartRun(), 1);
    Phase = EndOfRunPhase;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunPhase(), 1);
    std::string terminal = testing::internal::GetCapturedStderr();
    Phase = 0;
    EXPECT_NE(FindByTemplate("DIALOG_8"), nullptr);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_NE(terminal.find("[message] WARNING: WARNING: Insufficient Disk Space / Reduce Maxumum Image Size -> OK"),
              std::string::npos)
        << terminal;
    auto lines = apptest::FileLines("ROROdod.txt");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("                    End at ", 0), 0u);
    EXPECT_EQ(lines.back(), " ");
    Cleanup();
}

TEST_F(ControlPanel, WarningComesBackWithEveryReCreation)
{
    HWND panel = OpenPanel("MAXSIZE 512", 1000.0);
    testdesk::CloseBox(panel);
    testdesk::DispatchPending();
    EXPECT_EQ(Warnings().size(), 2u);
}

// The re-created panel's disk warning delivers the command its button posted while the new
// panel is still being filled; the command must still find that panel and replace it.
TEST_F(ControlPanel, ButtonCommandDeliveredByTheWarningStillReplacesThePanel)
{
    struct Case {
        int button;
        const char *panelLeft;  // the one panel there afterwards, null for none
    } cases[] = {
        {IDC_LAST, "DIALOG_9"},    // Last: the results panel instead of the control panel
        {IDC_RUN_TESTS, nullptr},  // RunTests: no panel during the run
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        HWND panel = OpenPanel("MAXSIZE 512 NOVESA", 1000.0);  // 500 < 512: every opening warns
        ASSERT_EQ(OpenResultsLog(), 1);
        WriteLogHeader();
        CloseResultsLog();
        testdesk::Click(panel, c.button);
        testdesk::DispatchPending();
        EXPECT_EQ(Warnings().size(), 2u);
        EXPECT_EQ(FindByTemplate("DIALOG_8"), nullptr);
        EXPECT_EQ(ControlPanelWindow, nullptr);
        for (const char *name : {"DIALOG_9", "DIALOG_10"})
            EXPECT_EQ(FindByTemplate(name) != nullptr, c.panelLeft && std::strcmp(c.panelLeft, name) == 0) << name;
        Cleanup();
    }
}

TEST_F(ControlPanel, CheckBoxFlipsTheWriteThroughLine)
{
    HWND panel = OpenPanel("");
    testdesk::Click(panel, IDC_WRITE_THROUGH);
    EXPECT_EQ(WriteThrough, 1);
    panel = FindByTemplate("DIALOG_8");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ListItems(panel, IDC_TOP_BOX)[2], WriteThroughLine(" Use WRITE_THROUGH flag. "));
    EXPECT_TRUE(testdesk::IsChecked(panel, IDC_WRITE_THROUGH));

    testdesk::Click(panel, IDC_WRITE_THROUGH);
    EXPECT_EQ(WriteThrough, 0);
    panel = FindByTemplate("DIALOG_8");
    EXPECT_EQ(ListItems(panel, IDC_TOP_BOX)[2], WriteThroughLine(" No WRITE_THROUGH flag. "));
}

TEST_F(ControlPanel, CloseBoxCreatesThePanelAnew)
{
    HWND panel = OpenPanel("");
    testdesk::CloseBox(panel);
    testdesk::DispatchPending();
    HWND again = FindByTemplate("DIALOG_8");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, panel);
    EXPECT_FALSE(IsWindow(panel));
    EXPECT_EQ(ControlPanelWindow, again);
}

TEST_F(ControlPanel, ExitEndsTheProgramAfterTheReCreation)
{
    HWND panel = OpenPanel("MAXSIZE 1");
    LeaveLeftover(2);
    testdesk::Click(panel, IDC_EXIT);
    EXPECT_NE(FindByTemplate("DIALOG_8"), nullptr);  // re-created before the command arrives
    EXPECT_EQ(MainLoop(), 0);
    EXPECT_EQ(QuitRequested, 1);
    EXPECT_FALSE(Exists(LadderFile[2]));
}

TEST_F(ControlPanel, ShowPanelKeepsOnePanel)
{
    HWND first = OpenPanel("");
    HWND second = ShowPanel(MainWindow);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(FindByTemplate("DIALOG_8"), second);
    DestroyControlPanel();
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(ControlPanelWindow, nullptr);
}

TEST_F(MainWindowMenu, LastResultsWithoutLogShowsTheControlPanelAgain)
{
    HWND panel = OpenPanel("");
    testdesk::ChooseMenu(MainWindow, IDM_LAST_RESULTS);
    testdesk::DispatchPending();
    auto boxes = testdesk::MessageBoxesSeen();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot open log file");
    EXPECT_EQ(ShowControlPanel, 1);
    HWND again = FindByTemplate("DIALOG_8");
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again, panel);
}

TEST_F(MainWindowMenu, SelectResultsCancelledKeepsPanelAndDirectory)
{
    OpenPanel("");
    std::string start = StartDirectory;
    testdesk::AnswerNextFileDialog("");
    testdesk::ChooseMenu(MainWindow, IDM_SELECT_RESULTS);
    testdesk::DispatchPending();
    EXPECT_EQ(std::filesystem::current_path().string(), start);
    EXPECT_STREQ(SelectDirectory, start.c_str());
    EXPECT_EQ(ShowControlPanel, 1);
    EXPECT_NE(FindByTemplate("DIALOG_8"), nullptr);
}

TEST_F(MainWindowMenu, SelectResultsRemembersTheChosenFolder)
{
    OpenPanel("");
    std::string start = StartDirectory;
    std::filesystem::path other = workDir_.path() / "older";
    std::filesystem::create_directory(other);
    std::filesystem::current_path(other);
    ASSERT_EQ(OpenResultsLog(), 1);
    WriteLogHeader();
    CloseResultsLog();
    std::filesystem::current_path(start);

    testdesk::AnswerNextFileDialog((other / "ROROdod.txt").string());
    testdesk::ChooseMenu(MainWindow, IDM_SELECT_RESULTS);
    testdesk::DispatchPending();

    EXPECT_EQ(std::filesystem::path(SelectDirectory), other);
    EXPECT_EQ(std::filesystem::current_path().string(), start);
    EXPECT_EQ(ShowControlPanel, 0);
    EXPECT_EQ(ShowSelectPanel, 1);
    EXPECT_EQ(ShowLastEntry, 0);
    EXPECT_NE(FindByTemplate("DIALOG_10"), nullptr);
    EXPECT_EQ(FindByTemplate("DIALOG_8"), nullptr);
}

TEST_F(MainWindowMenu, ExitCleansUpAndEndsTheLoop)
{
    OpenPanel("MAXSIZE 1");
    LeaveLeftover(3);
    RunStarted = 1;
    testdesk::ChooseMenu(MainWindow, IDM_EXIT);
    EXPECT_EQ(MainLoop(), 0);
    EXPECT_EQ(RunStarted, 0);
    EXPECT_FALSE(Exists(LadderFile[3]));
}

TEST_F(MainWindowMenu, RepaintBeforeARunShowsAWhiteClientArea)
{
    OpenPanel("");
    DestroyControlPanel();
    InvalidateRect(MainWindow, nullptr, TRUE);
    testdesk::DispatchPending();
    RECT client;
    GetClientRect(MainWindow, &client);
    EXPECT_EQ(ClientRect.right, client.right);
    EXPECT_EQ(ClientRect.bottom, client.bottom);
    EXPECT_EQ(testdesk::ScreenPixel(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2), 0xFFFFFFu);
}

TEST_F(HelpDialog, OnlyOkClosesAndThePanelComesBack)
{
    for (auto [command, name] : HelpDialogs) {
        SCOPED_TRACE(name);
        HWND panel = OpenPanel("");
        bool panelGone = false, stayedOpen = false;
        int openAfterOk = -1;
        HWND help = nullptr;
        // The close box first; at the loop's next turn, once its IDCANCEL has been delivered,
        // the dialog must still be there, and OK is clicked. The last look comes after the
        // modal loop has ended (the dialog is gone), or inside it if OK did not end it.
        ActDuringModalLoop([&, name = name] {
            if (!help) {
                help = FindByTemplate(name);
                if (!help) return false;
                panelGone = FindByTemplate("DIALOG_8") == nullptr;
                testdesk::CloseBox(help);
                return false;
            }
            if (!stayedOpen) {
                stayedOpen = FindByTemplate(name) == help;
                testdesk::Click(help, IDOK);
                return false;
            }
            openAfterOk = FindByTemplate(name) != nullptr;
            return true;
        });
        testdesk::ChooseMenu(MainWindow, command);
        testdesk::DispatchPending();
        testdesk::DispatchPending();
        EXPECT_TRUE(panelGone);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(openAfterOk, 0);
        EXPECT_EQ(FindByTemplate(name), nullptr);
        HWND again = FindByTemplate("DIALOG_8");
        EXPECT_NE(again, nullptr);
        EXPECT_NE(again, panel);
    }
}

// The keyboard alone: Tab goes from the first tab stop (the left box) past the other boxes
// and the check box to RunTests, and Space presses it.
TEST_F(ControlPanel, TabAndSpaceStartARun)
{
    HWND panel = OpenPanel("");
    EXPECT_EQ(GetFocus(), GetDlgItem(panel, IDC_LEFT_BOX));
    for (int i = 0; i < 4; ++i)
        testdesk::KeyStroke(VK_TAB, '\t');
    testdesk::DispatchPending();
    EXPECT_EQ(GetFocus(), GetDlgItem(panel, IDC_RUN_TESTS));
    testdesk::KeyStroke(VK_SPACE, ' ');
    testdesk::DispatchPending();
    EXPECT_EQ(FindByTemplate("DIALOG_8"), nullptr) << "no panel during the run";
    EXPECT_EQ(Phase, 1);
    Cleanup();
}

// Enter presses a help dialog's default button, OK, which closes it.
TEST_F(HelpDialog, EnterClosesEachOne)
{
    for (auto [command, name] : HelpDialogs) {
        SCOPED_TRACE(name);
        OpenPanel("");
        bool opened = false;
        ActDuringModalLoop([&, name = name] {
            if (!FindByTemplate(name)) return false;
            opened = true;
            testdesk::KeyStroke(VK_RETURN, '\r');
            return true;
        });
        testdesk::ChooseMenu(MainWindow, command);
        testdesk::DispatchPending();
        EXPECT_TRUE(opened);
        EXPECT_EQ(FindByTemplate(name), nullptr) << "Enter ended the dialog";
        EXPECT_NE(FindByTemplate("DIALOG_8"), nullptr) << "and the panel came back";
    }
}

}  // namespace
