// The dialog templates compiled from pelorix.rc: captions, frames, styles and controls.
#include "tests/platform/resources_lookup.h"

#include "platform/winapi.h"
#include "resources/ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t Child = WS_CHILD | WS_VISIBLE;
constexpr uint32_t HelpStyle = 0x10C80084;
constexpr uint32_t PanelStyle = 0x10C80484;
constexpr uint32_t PanelListBox = Child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS;
constexpr uint32_t LeftText = Child | SS_LEFT | WS_GROUP;
constexpr uint32_t CentredText = Child | SS_CENTER | WS_GROUP;
constexpr uint32_t PushButton = Child | BS_PUSHBUTTON | WS_TABSTOP;

struct Row {
    std::string className;
    std::string text;
    int id, x, y, cx, cy;
    uint32_t style;
};

void ExpectControls(const layer::ResDialog &d, const std::vector<Row> &rows)
{
    ASSERT_EQ(d.controlCount, int(rows.size())) << d.name;
    for (size_t i = 0; i < rows.size(); ++i) {
        const layer::ResControl &c = d.controls[i];
        const Row &r = rows[i];
        SCOPED_TRACE(std::string(d.name) + " control " + std::to_string(i) + " \"" + r.text + "\"");
        EXPECT_STREQ(c.className, r.className.c_str());
        EXPECT_STREQ(c.text, r.text.c_str());
        EXPECT_EQ(c.id, r.id);
        EXPECT_EQ(c.x, r.x);
        EXPECT_EQ(c.y, r.y);
        EXPECT_EQ(c.cx, r.cx);
        EXPECT_EQ(c.cy, r.cy);
        EXPECT_EQ(c.style, r.style) << std::hex << c.style << " vs " << r.style;
        EXPECT_EQ(c.exStyle, 0u);
    }
}

struct Frame {
    const char *name;
    const char *caption;
    int x, y, cx, cy;
    uint32_t style;
};

TEST(ResourcesDialogs, EveryDialogHasItsCaptionFrameStyleAndTheSystemFont)
{
    const Frame frames[] = {
        {"AboutBox", " About The Program", 22, 17, 200, 70, HelpStyle},
        {"BatchHelp", " Batch Run Time Parameters", 22, 17, 300, 170, HelpStyle},
        {"RelHelp", " Test Description", 12, 1, 285, 200, HelpStyle},
        {"VersionInfo", " Version Information", 22, 17, 300, 135, HelpStyle},
        {"DIALOG_8", "  Tamsberg's BMP Save/Load/Move/Edit Benchmark", 1, 1, 300, 212, PanelStyle},
        {"PROGRESS", "Progress Panel", 30, 30, 250, 100, PanelStyle},
        {"PROGRESS2", "Progress Panel", 30, 30, 250, 100, PanelStyle},
        {"DIALOG_9", "Results", 1, 1, 310, 210, PanelStyle},
        {"DIALOG_10", "Results", 1, 1, 310, 210, PanelStyle},
    };
    EXPECT_EQ(layer::ProgramResources.dialogCount, int(std::size(frames)));
    for (const Frame &f : frames) {
        SCOPED_TRACE(f.name);
        const layer::ResDialog *d = FindDialog(f.name);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->numericId, 0);
        EXPECT_STREQ(d->caption, f.caption);
        EXPECT_EQ(d->x, f.x);
        EXPECT_EQ(d->y, f.y);
        EXPECT_EQ(d->cx, f.cx);
        EXPECT_EQ(d->cy, f.cy);
        EXPECT_EQ(d->style, f.style) << std::hex << d->style;
        EXPECT_EQ(d->exStyle, 0u);
        EXPECT_EQ(d->fontName, nullptr);
    }
}

TEST(ResourcesDialogs, NamesMatchWithoutRegardToCase)
{
    // The program opens the text panel as "Progress2" and the bar panel as "Progress".
    EXPECT_EQ(FindDialog("Progress2"), FindDialog("PROGRESS2"));
    EXPECT_EQ(FindDialog("Progress"), FindDialog("PROGRESS"));
    EXPECT_NE(FindDialog("Progress"), FindDialog("Progress2"));
}

TEST(ResourcesDialogs, ControlPanelHasEveryControlInOrder)
{
    const layer::ResDialog *d = FindDialog("DIALOG_8");
    ASSERT_NE(d, nullptr);
    ExpectControls(
        *d, {
                {"LISTBOX", "", IDC_LEFT_BOX, 5, 35, 160, 145, PanelListBox},
                {"LISTBOX", "", IDC_BOTTOM_BOX, 5, 187, 195, 10, PanelListBox},
                {"LISTBOX", "", IDC_TOP_BOX, 5, 1, 290, 29, PanelListBox},
                {"STATIC", "Maximum Image MBytes", IDC_LABEL, 193, 58, 100, 8, LeftText},
                {"COMBOBOX", "", IDC_SIZE_COMBO, 215, 70, 40, 100, Child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_HSCROLL},
                {"STATIC", "WARNING: Default maximum size ", IDC_LABEL, 175, 90, 120, 8, LeftText},
                {"STATIC", "might lead to long running times", IDC_LABEL, 175, 100, 120, 8, LeftText},
                {"STATIC", "due to paging activity. Try this", IDC_LABEL, 175, 110, 120, 8, LeftText},
                {"STATIC", "before selecting a larger size.", IDC_LABEL, 175, 120, 120, 8, LeftText},
                {"STATIC", "Also ensure that the page file size", IDC_LABEL, 175, 130, 120, 8, LeftText},
                {"STATIC", "is at least three times that of the", IDC_LABEL, 175, 140, 120, 8, LeftText},
                {"STATIC", "maximum image size.", IDC_LABEL, 175, 150, 120, 8, LeftText},
                {"STATIC", "FILE_FLAG_WRITE_THROUGH", IDC_LABEL, 170, 165, 120, 8, LeftText},
                {"BUTTON", "", IDC_WRITE_THROUGH, 275, 164, 11, 10, Child | BS_AUTOCHECKBOX | WS_TABSTOP},
                {"BUTTON", "RunTests", IDC_RUN_TESTS, 215, 180, 40, 14, PushButton},
                {"BUTTON", "Exit", IDC_EXIT, 255, 180, 40, 14, PushButton},
                {"STATIC", "Results >", IDC_LABEL, 180, 38, 40, 8, LeftText},
                {"BUTTON", "Last", IDC_LAST, 215, 35, 40, 14, PushButton},
                {"BUTTON", "Select", IDC_SELECT, 255, 35, 40, 14, PushButton},
            });
}

TEST(ResourcesDialogs, ProgressPanelsHoldTheirListBoxAndHints)
{
    const layer::ResDialog *bar = FindDialog("PROGRESS");
    const layer::ResDialog *text = FindDialog("PROGRESS2");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(text, nullptr);
    ExpectControls(*bar, {
                             {"LISTBOX", "", IDC_BAR_LIST, 5, 20, 240, 10, PanelListBox},
                             {"STATIC", "Press ESC to terminate program", -1, 10, 70, 200, 10, CentredText},
                         });
    ExpectControls(*text,
                   {
                       {"LISTBOX", "", IDC_TEXT_LIST, 5, 20, 240, 10, PanelListBox},
                       {"STATIC", "System Activity - WAIT - Or Kill Via Windows", -1, 10, 65, 200, 10, CentredText},
                       {"STATIC", "WARNING: Killing might not erase large BMP files", -1, 10, 75, 200, 10, CentredText},
                   });
}

TEST(ResourcesDialogs, ViewerPanelsHoldTheirListsAndButtons)
{
    // A list box statement keeps its own border and notify defaults beside the given styles;
    // both lists scroll.
    constexpr uint32_t ViewerList = Child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS;
    const layer::ResDialog *results = FindDialog("DIALOG_9");
    const layer::ResDialog *select = FindDialog("DIALOG_10");
    ASSERT_NE(results, nullptr);
    ASSERT_NE(select, nullptr);
    ExpectControls(*results, {
                                 {"LISTBOX", "", IDC_RESULTS_LIST, 5, 10, 300, 160, ViewerList},
                                 {"BUTTON", "OK", IDOK, 130, 180, 40, 15, PushButton},
                             });
    ExpectControls(*select, {
                                {"STATIC", "Select Log Entry", IDC_LABEL, 5, 1, 150, 8, LeftText},
                                {"LISTBOX", "", IDC_SELECT_LIST, 5, 10, 300, 160, ViewerList},
                                {"BUTTON", "Cancel", IDCANCEL, 110, 180, 40, 15, PushButton},
                                {"BUTTON", "OK", IDOK, 150, 180, 40, 15, PushButton},
                            });
}

// The help dialogs: static texts at a fixed column and one default OK button, last.
struct HelpDialog {
    const char *name;
    int textX, textWidth;
    uint32_t textStyle;
    std::vector<std::pair<int, std::string>> texts;  // y and text
    int okX, okY, okWidth;
};

TEST(ResourcesDialogs, HelpDialogsShowTheirTextsAndADefaultOkButton)
{
    const HelpDialog dialogs[] = {
        {"BatchHelp",
         10,
         280,
         LeftText,
         {{5, "The following options can be used to run the tests from a command line or BAT file"},
          {20, "RUNSECS sss where sss is running time of the scrolling test, maximum 900 seconds"},
          {31, "MAXSIZE mmm where mmm is maximum image size in MBytes, maximum 512 "},
          {42, "AUTO to run Pelrx, log results and exit automatically"},
          {53, "MINTIME to only run enlarge, save and load tests"},
          {64, "DEBUG to include information in log indicating test phase being run"},
          {75, "NOVESA - do not run Vesa function"},
          {84, "WRITETHRU - use FILE_FLAG_WRITE_THROUGH in CreateFile "},
          {99, "Example command            Pelrx Auto, MaxSize 64"}},
         124,
         135,
         32},
        {"RelHelp",
         10,
         280,
         LeftText,
         {{5, "Pelrx.exe has two built in 24 bit .BMP files size 204 x 204 and 288 x 288"},
          {14, "pixels or about 0.125 and 0.25 MBytes. The program alternately doubles the "},
          {23, "pixel dimensions to produce files for testing at 0.5, 1, 2, 4 MB up to 50% of RAM"},
          {32, "size (max image 512 MB). Extra copies for editing result in memory demands"},
          {41, "of up to >2.5  times RAM size leading to paging to/from disk. Five tests are"},
          {50, "run at each size, run times being saved in log file ROROdod.txt."},
          {62, "1 - Enlarge with blur editing (to avoid square pixel enlargement) and display."},
          {71, "2 - Save enlargement to disk."},
          {80, "3 - Load from disk, format and display."},
          {89, "4 - Copy from memory scrolling."},
          {98, "5 - Make an extra copy rotating 90 degrees and display."},
          {110, "Data transfer speeds in MB/second are also recorded for Test 4 where displayed "},
          {119, "data might be from video RAM cache, main RAM or disk page file. Sometimes, it is"},
          {128, "not possible to allocate a bitmap for BitBlt copying and slower StretchDIBits"},
          {137, "has to be used (varies by OS version). The log includes a count of BitBlt use."},
          {149, "The log can also be viewed via the menu selection Options, Display Results."},
          {161, "The program can be run from a BAT file or command line to exit automatically "},
          {170, "at the end. See Help, Batch Parameters."}},
         124,
         180,
         30},
        {"VersionInfo",
         10,
         280,
         LeftText,
         {{9, " The original version used FILE_FLAG_WRITE_THROUGH in CreateFile."},
          {20, " This produced slow writing speeds on certain disks. A tick box"},
          {31, " option is now provided. Default is not to use the flag. "},
          {42, " "},
          {53, " "}},
         124,
         100,
         32},
    };
    for (const HelpDialog &h : dialogs) {
        const layer::ResDialog *d = FindDialog(h.name);
        ASSERT_NE(d, nullptr) << h.name;
        std::vector<Row> rows;
        for (const auto &[y, text] : h.texts)
            rows.push_back({"STATIC", text, -1, h.textX, y, h.textWidth, 9, h.textStyle});
        rows.push_back({"BUTTON", "OK", IDOK, h.okX, h.okY, h.okWidth, 14, Child | BS_DEFPUSHBUTTON | WS_TABSTOP});
        ExpectControls(*d, rows);
    }
}

TEST(ResourcesDialogs, AboutBoxCentresItsLinesBesideTheIcon)
{
    const layer::ResDialog *d = FindDialog("AboutBox");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->controlCount, 7);
    // The attribution line is ours; the rest stands as the program has always shown it.
    const std::string attribution = d->controls[2].text;
    EXPECT_NE(attribution.find("Pelorix"), std::string::npos);
    EXPECT_NE(attribution.find("2026"), std::string::npos);
    ExpectControls(*d, {
                           {"STATIC", "BMP Save/Load/Move/Edit Benchmark", -1, 0, 5, 200, 9, CentredText},
                           {"STATIC", "Version 2.2", -1, 0, 14, 200, 9, CentredText},
                           {"STATIC", attribution, -1, 0, 23, 200, 9, CentredText},
                           {"STATIC", "", -1, 0, 34, 200, 9, CentredText},
                           {"STATIC", "", -1, 0, 43, 200, 9, CentredText},
                           {"STATIC", "GenericIcon", -1, 5, 5, 10, 10, Child | SS_ICON},
                           {"BUTTON", "OK", IDOK, 81, 55, 32, 14, Child | BS_DEFPUSHBUTTON | WS_TABSTOP},
                       });
}

}  // namespace
