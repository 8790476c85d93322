// The "Results" panels through the test desktop: what they list and how they hand back.
#include "app/controlpanel.h"
#include "app/mainwindow.h"
#include "app/runstate.h"
#include "platform/testdesk.h"
#include "resources/ids.h"
#include "results/viewer.h"
#include "tests/app_fixture.h"
#include "tests/viewer_logfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace viewerfixture;

namespace {

const std::vector<std::string> Headings = {
    "    Input \tEnlarge \t  Save \t   Load \t Scroll \t Scroll  \tRotate \t  Use",
    "    Image \tDisplay \t  Only  \tDisplay \t/Repeat \tOverall  \t90 deg \t Fast",
    "   Mbytes \tSeconds \tSeconds \tSeconds \t  msecs \t MB/Sec \tSeconds \t BitBlt",
};

Entry EntryWithOs(const std::string &osText)
{
    Entry entry;
    entry.table = {ResultsLine(0.5, 0.01, 0.02, 0.03, 1.5, 150.2, 0.04, 12),
                   ResultsLine(1.0, 0.11, 0.22, 0.33, 2.5, 250.7, 0.44, 24)};
    entry.osText = osText;
    return entry;
}

std::string ManyEntries(int count)
{
    std::string text;
    for (int k = 1; k <= count; ++k)
        text += EntryText(EntryWithOs(" Windows NT build " + std::to_string(k)));
    return text;
}

// The program brought up in a directory of its own, which is the start directory.
class ResultsViewerPanel : public apptest::ProgramTest {
protected:
    void SetUp() override
    {
        BringUp("");
        TopSizeMB = 0;  // no disk-space warning when a control panel opens
        ShowPanelRequest = 0;
    }

    // The panel the selector names, as the main loop would show it.
    HWND ShowSelected(int control, int select)
    {
        ShowControlPanel = control;
        ShowSelectPanel = select;
        return ShowPanel(MainWindow);
    }

    const std::filesystem::path &Dir() const { return workDir_.path(); }
};

TEST_F(ResultsViewerPanel, ResultsPanelShowsTheLastEntry)
{
    std::string file = WriteFile("log.txt", ManyEntries(1) + EntryText(EntryWithOs(" Windows 98 Version 4.10")));
    ASSERT_EQ(View(file, 1), 1);
    HWND panel = ShowSelected(0, 0);
    ASSERT_EQ(panel, testdesk::FindByTemplate("DIALOG_9"));
    EXPECT_EQ(testdesk::Title(panel), "Results");
    EXPECT_EQ(testdesk::TabStops(panel, IDC_RESULTS_LIST), (std::vector<int>{41, 74, 107, 140, 173, 210, 243}));

    std::vector<std::string> expected = Headings;
    expected.push_back("     0.50\t    0.01\t    0.02\t    0.03\t    1.50\t  150.20\t    0.04\t      12\t");
    expected.push_back("     1.00\t    0.11\t    0.22\t    0.33\t    2.50\t  250.70\t    0.44\t      24\t");
    expected.push_back("    ");
    expected.push_back("  Windows 98 Version 4.10");
    expected.push_back("  CPU GenuineIntel, Features Code BFEBFBFF, Model Code 00000F29, 2793 MHz");
    for (const char *detail : DetailLines)
        expected.push_back(detail);
    EXPECT_EQ(expected[8], "  Memory Status Maximum Use");
    EXPECT_EQ(testdesk::ListItems(panel, IDC_RESULTS_LIST), expected);

    // Only OK closes it, and it asks for the control panel.
    testdesk::CloseBox(panel);
    EXPECT_EQ(testdesk::FindByTemplate("DIALOG_9"), panel);
    testdesk::Click(panel, IDOK);
    EXPECT_EQ(testdesk::FindByTemplate("DIALOG_9"), nullptr);
    EXPECT_EQ(ResultsPanelWindow, nullptr);
    EXPECT_EQ(ShowControlPanel, 1);
    EXPECT_EQ(ShowPanelRequest, 1);
}

// The left and right pixel of each text between TABs, at a face of 8-pixel characters with
// 2 pixels a dialog unit, by the list box rule: a TAB moves to the first stop right of the text.
std::vector<std::pair<int, int>> PiecesAtFixedFace(const std::string &item, const std::vector<int> &stops)
{
    std::vector<std::pair<int, int>> pieces;
    int x = 0;
    size_t start = 0;
    for (;;) {
        size_t tab = item.find('\t', start);
        size_t length = (tab == std::string::npos ? item.size() : tab) - start;
        if (length > 0) pieces.push_back({x, x + 8 * (int)length});
        x += 8 * (int)length;
        if (tab == std::string::npos) return pieces;
        int next = x + 1;
        for (int stop : stops)
            if (2 * stop > x) {
                next = 2 * stop;
                break;
            }
        x = next;
        start = tab + 1;
    }
}

TEST_F(ResultsViewerPanel, ResultsColumnsHoldTheirFieldsInsideTheList)
{
    Entry entry;
    entry.table = {ResultsLine(0.5, 0.01, 0.02, 0.03, 1.5, 150.2, 0.04, 12),
                   ResultsLine(512.0, 123.45, 1234.56, 99.99, 12.5, 22351.1, 999.99, 3)};
    ASSERT_EQ(View(WriteFile("log.txt", EntryText(entry)), 1), 1);
    HWND panel = ShowSelected(0, 0);
    ASSERT_NE(panel, nullptr);
    const std::vector<int> stops = testdesk::TabStops(panel, IDC_RESULTS_LIST);
    RECT list = testdesk::ControlRect(panel, IDC_RESULTS_LIST);
    const int inside = list.right - list.left - 2 - GetSystemMetrics(SM_CXVSCROLL);
    const std::vector<std::string> items = testdesk::ListItems(panel, IDC_RESULTS_LIST);
    ASSERT_EQ(items.size(), 3u + 2 + 3 + 10);

    // Headings and rows: every field in its own column, the last one inside the list.
    for (int i = 0; i < 5; ++i) {
        std::vector<std::pair<int, int>> pieces = PiecesAtFixedFace(items[i], stops);
        ASSERT_EQ(pieces.size(), 8u) << items[i];
        for (size_t column = 1; column < pieces.size(); ++column)
            EXPECT_EQ(pieces[column].first, 2 * stops[column - 1]) << items[i] << " column " << column;
        EXPECT_LE(pieces.back().second, inside) << items[i];
    }
    // The seven memory lines: their values in one column.
    std::vector<int> valueLefts;
    for (int i = 9; i < 16; ++i) {
        std::vector<std::pair<int, int>> pieces = PiecesAtFixedFace(items[i], stops);
        ASSERT_EQ(pieces.size(), 2u) << items[i];
        valueLefts.push_back(pieces[1].first);
        EXPECT_LE(pieces[1].second, inside) << items[i];
    }
    EXPECT_EQ(std::count(valueLefts.begin(), valueLefts.end(), valueLefts[0]), 7);
}

TEST_F(ResultsViewerPanel, SelectionColumnsHoldTheirTextsInsideTheList)
{
    Entry wide = EntryWithOs(" Windows NT Version 6.1, build 7601, Service Pack 1");
    wide.cpuText = " CPU AuthenticAMD, Features Code 178BFBFD, Model Code 00A00F11, 2445 MHz";
    wide.date = "Wed Dec 22 06:31:48 2026";
    ASSERT_EQ(View(WriteFile("log.txt", EntryText(wide) + ManyEntries(2)), 0), 1);
    HWND panel = ShowSelected(0, 1);
    ASSERT_NE(panel, nullptr);
    const std::vector<int> stops = testdesk::TabStops(panel, IDC_SELECT_LIST);
    RECT list = testdesk::ControlRect(panel, IDC_SELECT_LIST);
    const int inside = list.right - list.left - 2 - GetSystemMetrics(SM_CXVSCROLL);
    for (const std::string &item : testdesk::ListItems(panel, IDC_SELECT_LIST)) {
        std::vector<std::pair<int, int>> pieces = PiecesAtFixedFace(item, stops);
        ASSERT_EQ(pieces.size(), 3u) << item;
        EXPECT_EQ(pieces[1].first, 2 * stops[0]) << item;
        EXPECT_EQ(pieces[2].first, 2 * stops[1]) << item;
        EXPECT_LE(pieces[2].second, inside) << item;
    }
}

// After a full run (eleven sizes) the list is longer than the box: the keys and the wheel
// bring every line into view.
TEST_F(ResultsViewerPanel, EveryLineOfAFullRunComesIntoView)
{
    Entry entry;
    for (double mb = 0.5; mb <= 512; mb *= 2)
        entry.table.push_back(ResultsLine(mb, 0.01, 0.02, 0.03, 1.5, 150.2, 0.04, 12));
    ASSERT_EQ(View(WriteFile("log.txt", EntryText(entry)), 1), 1);
    HWND panel = ShowSelected(0, 0);
    HWND list = GetDlgItem(panel, IDC_RESULTS_LIST);
    int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    RECT client;
    GetClientRect(list, &client);
    int rows = client.bottom / (int)SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(count, rows) << "the list is longer than the box";
    RECT r = testdesk::ScreenRect(list);
    // The scroll bar stands right of the client area and as high, as wide as the system's bars.
    POINT bar{client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, 0}, barBottom{0, client.bottom};
    ClientToScreen(list, &bar);
    ClientToScreen(list, &barBottom);
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    struct Way {
        const char *name;
        std::function<void()> bringEnd;
    } ways[] = {
        {"a click on the list and End",
         [&] {
             testdesk::PointerClick(r.left + 50, r.top + 5);
             testdesk::KeyStroke(VK_END);
         }},
        {"the wheel",
         [&] {
             for (int notch = 0; notch < 3; ++notch)
                 testdesk::Wheel(r.left + 50, r.top + 50, -WHEEL_DELTA);
         }},
        {"the scroll bar's down arrow",
         [&] {
             for (int click = 0; click < count; ++click)
                 testdesk::PointerClick(bar.x, barBottom.y - arrow / 2);
         }},
        {"the thumb dragged to the bottom",
         [&] {
             // The thumb starts just below the up arrow; dragged onto the down arrow (not far
             // from the bar, where it would go back), it ends at the bottom.
             testdesk::PointerDrag(bar.x, bar.y + arrow + 4, bar.x, barBottom.y - arrow / 2);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        SendMessageA(list, LB_SETTOPINDEX, 0, 0);
        way.bringEnd();
        testdesk::DispatchPending();
        EXPECT_EQ((int)SendMessageA(list, LB_GETTOPINDEX, 0, 0), count - rows) << "the last line shows at the bottom";
    }
}

TEST_F(ResultsViewerPanel, MissingLogIsReportedWithoutOwner)
{
    std::string missing = (Dir() / "none.txt").string();
    EXPECT_EQ(View(missing, 1), 0);
    EXPECT_EQ(EntryCount, 0);
    EXPECT_EQ(ParseEntry(1), 0);
    std::vector<testdesk::MessageBoxSeen> boxes = testdesk::MessageBoxesSeen();
    ASSERT_EQ(boxes.size(), 2u);
    for (const testdesk::MessageBoxSeen &box : boxes) {
        EXPECT_EQ(box.text, "Cannot open log file");
        EXPECT_EQ(box.caption, missing);
        EXPECT_EQ(box.type, (UINT)(MB_ICONWARNING | MB_OK));
        EXPECT_EQ(box.owner, nullptr);
    }
}

TEST_F(ResultsViewerPanel, SelectionPanelListsTheSummaries)
{
    ASSERT_EQ(View(WriteFile("log.txt", ManyEntries(3)), 0), 1);
    HWND panel = ShowSelected(0, 1);
    ASSERT_EQ(panel, testdesk::FindByTemplate("DIALOG_10"));
    EXPECT_EQ(testdesk::ControlText(panel, 100), "Select Log Entry");
    EXPECT_EQ(testdesk::TabStops(panel, IDC_SELECT_LIST), (std::vector<int>{102, 199}));
    EXPECT_EQ(SendDlgItemMessageA(panel, IDC_SELECT_LIST, LB_GETHORIZONTALEXTENT, 0, 0), 1200);
    const std::string cpu = "\tCPU GenuineIntel, Fea";
    EXPECT_EQ(testdesk::ListItems(panel, IDC_SELECT_LIST),
              (std::vector<std::string>{" Tue Dec  9 16:11:00 2003\tWindows NT build 1" + cpu,
                                        " Tue Dec  9 16:11:00 2003\tWindows NT build 2" + cpu,
                                        " Tue Dec  9 16:11:00 2003\tWindows NT build 3" + cpu}));
    EXPECT_EQ(testdesk::SelectedIndex(panel, IDC_SELECT_LIST), 0);
}

TEST_F(ResultsViewerPanel, SelectionChosenShowsThatEntry)
{
    ASSERT_EQ(View(WriteFile("log.txt", ManyEntries(3)), 0), 1);
    HWND panel = ShowSelected(0, 1);
    ASSERT_NE(panel, nullptr);
    SendDlgItemMessageA(panel, IDC_SELECT_LIST, LB_SETCURSEL, 1, 0);
    testdesk::Click(panel, IDOK);
    EXPECT_EQ(testdesk::FindByTemplate("DIALOG_10"), nullptr);
    EXPECT_EQ(SelectPanelWindow, nullptr);
    EXPECT_EQ(ShowControlPanel, 0);
    EXPECT_EQ(ShowSelectPanel, 0);
    EXPECT_EQ(ShowPanelRequest, 1);

    HWND results = ShowPanel(MainWindow);
    ASSERT_EQ(results, testdesk::FindByTemplate("DIALOG_9"));
    std::vector<std::string> items = testdesk::ListItems(results, IDC_RESULTS_LIST);
    ASSERT_GE(items.size(), 7u);
    EXPECT_EQ(items[6], "  Windows NT build 2");
}

TEST_F(ResultsViewerPanel, SelectionCancelledAsksForTheControlPanel)
{
    ASSERT_EQ(View(WriteFile("log.txt", ManyEntries(2)), 0), 1);
    HWND panel = ShowSelected(0, 1);
    ASSERT_NE(panel, nullptr);
    testdesk::Click(panel, IDCANCEL);
    EXPECT_EQ(testdesk::FindByTemplate("DIALOG_10"), nullptr);
    EXPECT_EQ(ShowControlPanel, 1);
    EXPECT_EQ(ShowPanelRequest, 1);
}

TEST_F(ResultsViewerPanel, SelectionOfAVanishedLogFallsBackToTheControlPanel)
{
    std::string file = WriteFile("log.txt", ManyEntries(2));
    ASSERT_EQ(View(file, 0), 1);
    HWND panel = ShowSelected(0, 1);
    ASSERT_NE(panel, nullptr);
    std::filesystem::remove(file);
    testdesk::Click(panel, IDOK);
    ASSERT_EQ(testdesk::MessageBoxesSeen().size(), 1u);
    EXPECT_EQ(testdesk::MessageBoxesSeen()[0].text, "Cannot open log file");
    EXPECT_EQ(ShowControlPanel, 1);
    EXPECT_EQ(ShowPanelRequest, 1);
}

TEST_F(ResultsViewerPanel, SelectionPanelPastFiftyEntries)
{
    ASSERT_EQ(View(WriteFile("log.txt", ManyEntries(53)), 0), 1);
    HWND panel = ShowSelected(0, 1);
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> items = testdesk::ListItems(panel, IDC_SELECT_LIST);
    ASSERT_EQ(items.size(), 53u);
    EXPECT_NE(items[49].find("build 50\t"), std::string::npos);
    EXPECT_EQ(items[50], " entry 51: not summarised");
    EXPECT_EQ(items[52], " entry 53: not summarised");

    SendDlgItemMessageA(panel, IDC_SELECT_LIST, LB_SETCURSEL, 52, 0);
    testdesk::Click(panel, IDOK);
    EXPECT_STREQ(EntryOs, "  Windows NT build 53");
    EXPECT_EQ(RowCount, 2);
}

TEST_F(ResultsViewerPanel, EmptyLogGivesAnEmptyListAndAnEmptyResultsPanel)
{
    ASSERT_EQ(View(WriteFile("log.txt", ""), 0), 1);
    HWND panel = ShowSelected(0, 1);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(testdesk::ListItems(panel, IDC_SELECT_LIST).empty());
    testdesk::Click(panel, IDOK);
    EXPECT_EQ(ShowControlPanel, 0);

    HWND results = ShowPanel(MainWindow);
    ASSERT_EQ(results, testdesk::FindByTemplate("DIALOG_9"));
    std::vector<std::string> expected = Headings;
    expected.insert(expected.end(), {"    ", "  OS?", "  CPU?"});
    expected.insert(expected.end(), 10, "");
    EXPECT_EQ(testdesk::ListItems(results, IDC_RESULTS_LIST), expected);
}

TEST_F(ResultsViewerPanel, LastResultsCommandWithoutLogReturnsToTheControlPanel)
{
    testdesk::ChooseMenu(MainWindow, IDM_LAST_RESULTS);
    testdesk::DispatchPending();
    ASSERT_EQ(testdesk::MessageBoxesSeen().size(), 1u);
    EXPECT_EQ(testdesk::MessageBoxesSeen()[0].text, "Cannot open log file");
    EXPECT_EQ(testdesk::MessageBoxesSeen()[0].caption, "ROROdod.txt");
    EXPECT_NE(testdesk::FindByTemplate("DIALOG_8"), nullptr);
    EXPECT_EQ(testdesk::FindByTemplate("DIALOG_9"), nullptr);
}

TEST_F(ResultsViewerPanel, LastResultsCommandShowsTheLastEntry)
{
    WriteFile("ROROdod.txt", ManyEntries(2));
    testdesk::ChooseMenu(MainWindow, IDM_LAST_RESULTS);
    testdesk::DispatchPending();
    HWND results = testdesk::FindByTemplate("DIALOG_9");
    ASSERT_NE(results, nullptr);
    std::vector<std::string> items = testdesk::ListItems(results, IDC_RESULTS_LIST);
    ASSERT_GE(items.size(), 7u);
    EXPECT_EQ(items[6], "  Windows NT build 2");
    EXPECT_EQ(testdesk::FindByTemplate("DIALOG_8"), nullptr);
}

TEST_F(ResultsViewerPanel, SelectResultsCommandCancelledKeepsThePanel)
{
    ShowPanel(MainWindow);
    ASSERT_NE(testdesk::FindByTemplate("DIALOG_8"), nullptr);
    testdesk::AnswerNextFileDialog("");
    testdesk::ChooseMenu(MainWindow, IDM_SELECT_RESULTS);
    testdesk::DispatchPending();
    EXPECT_NE(testdesk::FindByTemplate("DIALOG_8"), nullptr);
    EXPECT_EQ(testdesk::FindByTemplate("DIALOG_10"), nullptr);
    EXPECT_EQ(std::filesystem::current_path(), Dir());
}

TEST_F(ResultsViewerPanel, SelectResultsCommandChosenListsTheEntries)
{
    std::filesystem::create_directories(Dir() / "other");
    std::string file = WriteFile("other/older.txt", ManyEntries(2));
    testdesk::AnswerNextFileDialog(file);
    testdesk::ChooseMenu(MainWindow, IDM_SELECT_RESULTS);
    testdesk::DispatchPending();
    HWND panel = testdesk::FindByTemplate("DIALOG_10");
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> items = testdesk::ListItems(panel, IDC_SELECT_LIST);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[1].find("build 2\t"), std::string::npos);
    EXPECT_EQ(std::filesystem::path(SelectDirectory), Dir() / "other");
    EXPECT_EQ(std::filesystem::current_path(), Dir());
}

}  // namespace
