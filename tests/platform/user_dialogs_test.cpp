// Dialogs from the program's templates: controls, WM_INITDIALOG, modal loops, the close box.
#include "tests/platform/guitestwindows.h"

#include "platform/layer.h"
#include "resources/ids.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<guitest::Received> dialogLog;
INT_PTR CALLBACK RecordingDialog(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    dialogLog.push_back(guitest::Received{hwnd, msg, wParam, lParam});
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(hwnd, 77);
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

std::vector<guitest::Received> DialogGot(UINT message)
{
    std::vector<guitest::Received> out;
    for (const guitest::Received &r : dialogLog)
        if (r.message == message) out.push_back(r);
    return out;
}

HWND MainWindow() { return guitest::MakeTopLevel(0, 0, 1024, 768, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE); }

// A template's rectangle in the dialog's pixels, as the dialog's own base units give them.
RECT Mapped(HWND dialog, RECT units)
{
    MapDialogRect(dialog, &units);
    return units;
}

// Where a control of a template at units (x, y, x + cx, y + cy) goes: a dialog converts the
// template's numbers one by one, its place and its size, so its right and bottom edges may lie
// a pixel off the edges MapDialogRect gives for the whole rectangle.
RECT Placed(HWND dialog, RECT units)
{
    RECT place = Mapped(dialog, RECT{units.left, units.top, 0, 0});
    RECT size = Mapped(dialog, RECT{0, 0, units.right - units.left, units.bottom - units.top});
    return RECT{place.left, place.top, place.left + size.right, place.top + size.bottom};
}

TEST(CreateDialog, BuildsTheControlsOfTheTemplate)
{
    testdesk::Reset();
    dialogLog.clear();
    HWND main = MainWindow();
    HWND dlg = CreateDialogParamA(nullptr, "dialog_8", main, RecordingDialog, 1234);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(testdesk::FindByTemplate("DIALOG_8"), dlg);
    EXPECT_EQ(testdesk::Title(dlg), "  Tamsberg's BMP Save/Load/Move/Edit Benchmark");
    ASSERT_EQ(DialogGot(WM_INITDIALOG).size(), 1u);
    EXPECT_EQ(DialogGot(WM_INITDIALOG)[0].lParam, 1234);
    // The first tab stop has the focus.
    EXPECT_EQ(reinterpret_cast<HWND>(DialogGot(WM_INITDIALOG)[0].wParam), GetDlgItem(dlg, IDC_LEFT_BOX));
    // Buttons and the check box have their templates' rectangles (x, y, width, height there).
    struct Control {
        int id;
        const char *text;
        RECT units;
    } controls[] = {
        {IDC_WRITE_THROUGH, "", {275, 164, 275 + 11, 164 + 10}},
        {IDC_RUN_TESTS, "RunTests", {215, 180, 255, 194}},
        {IDC_EXIT, "Exit", {255, 180, 295, 194}},
        {IDC_LAST, "Last", {215, 35, 255, 49}},
        {IDC_SELECT, "Select", {255, 35, 295, 49}},
    };
    for (const Control &c : controls) {
        RECT r = testdesk::ControlRect(dlg, c.id), expected = Placed(dlg, c.units);
        EXPECT_EQ(testdesk::ControlText(dlg, c.id), c.text) << c.id;
        EXPECT_EQ(r.left, expected.left) << c.id;
        EXPECT_EQ(r.top, expected.top) << c.id;
        EXPECT_EQ(r.right, expected.right) << c.id;
        EXPECT_EQ(r.bottom, expected.bottom) << c.id;
    }
    // A list box is cut to the whole rows that fit inside its border, less than a row shorter.
    for (auto [id, units] :
         {std::pair{IDC_LEFT_BOX, RECT{5, 35, 165, 180}}, {IDC_BOTTOM_BOX, RECT{5, 187, 200, 197}}}) {
        RECT r = testdesk::ControlRect(dlg, id), expected = Placed(dlg, units), client;
        GetClientRect(GetDlgItem(dlg, id), &client);
        const int row = static_cast<int>(SendDlgItemMessageA(dlg, id, LB_GETITEMHEIGHT, 0, 0));
        EXPECT_EQ(r.left, expected.left) << id;
        EXPECT_EQ(r.top, expected.top) << id;
        EXPECT_EQ(r.right, expected.right) << id;
        EXPECT_EQ(client.bottom % row, 0) << id;
        EXPECT_LE(r.bottom, expected.bottom) << id;
        EXPECT_GT(r.bottom, expected.bottom - row) << id;
    }
    // A drop-down combo box is one line high; its template height is its list's.
    RECT combo = testdesk::ControlRect(dlg, IDC_SIZE_COMBO), expected = Placed(dlg, RECT{215, 70, 255, 170});
    EXPECT_EQ(combo.left, expected.left);
    EXPECT_EQ(combo.top, expected.top);
    EXPECT_EQ(combo.right, expected.right);
    EXPECT_GT(combo.bottom - combo.top, SendDlgItemMessageA(dlg, IDC_SIZE_COMBO, CB_GETITEMHEIGHT, -1, 0));
    EXPECT_LT(combo.bottom - combo.top, 2 * SendDlgItemMessageA(dlg, IDC_SIZE_COMBO, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(testdesk::ControlText(dlg, 100), "Maximum Image MBytes");  // the first of the id-100 texts
    // A bordered control of a 3D dialog has the sunken client edge.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, IDC_LEFT_BOX), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    EXPECT_TRUE(IsWindowVisible(dlg));
}

// The client area is the template's size (the About box's: 200 x 70 units).
TEST(CreateDialog, TheClientAreaIsTheTemplatesSize)
{
    testdesk::Reset();
    HWND dlg = CreateDialogParamA(nullptr, "AboutBox", MainWindow(), RecordingDialog, 0);
    ASSERT_NE(dlg, nullptr);
    RECT client, expected = Mapped(dlg, RECT{0, 0, 200, 70});
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.right, expected.right);
    EXPECT_EQ(client.bottom, expected.bottom);
}

// Without DS_ABSALIGN a template's position is in its owner's client coordinates (DLGTEMPLATE's
// documentation): the upper-left corner of the dialog's frame lies there, so a panel at the top
// of the main window leaves its menu bar free.
TEST(CreateDialog, TheTemplatesPlaceIsInTheOwnersClientArea)
{
    testdesk::Reset();
    HWND main = MainWindow();
    HWND dlg = CreateDialogParamA(nullptr, "dialog_8", main, RecordingDialog, 0);  // at 1, 1
    ASSERT_NE(dlg, nullptr);
    RECT frame, at = Mapped(dlg, RECT{1, 1, 0, 0});
    GetWindowRect(dlg, &frame);
    POINT mainClient{0, 0};
    ClientToScreen(main, &mainClient);
    EXPECT_EQ(frame.left, mainClient.x + at.left);
    EXPECT_EQ(frame.top, mainClient.y + at.top);
}

TEST(CreateDialog, UnknownTemplateFails)
{
    testdesk::Reset();
    SetLastError(0);
    EXPECT_EQ(CreateDialogParamA(nullptr, "NoSuchDialog", nullptr, RecordingDialog, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(DialogBoxParamA(nullptr, "NoSuchDialog", nullptr, RecordingDialog, 0), -1);
}

TEST(CreateDialog, TheCloseBoxOfAModelessDialogPostsCancelAndNothingElse)
{
    testdesk::Reset();
    dialogLog.clear();
    HWND dlg = CreateDialogParamA(nullptr, "DIALOG_8", MainWindow(), RecordingDialog, 0);
    testdesk::DispatchPending();
    dialogLog.clear();  // its list box told it of the focus
    testdesk::CloseBox(dlg);
    testdesk::DispatchPending();
    EXPECT_TRUE(IsWindow(dlg));
    auto commands = DialogGot(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(MAKEWPARAM(IDCANCEL, 0)));
}

int mainCommands = 0;
LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND) ++mainCommands;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(DialogBox, KeepsDeliveringQueuedMessagesToAnyWindowAndReturnsTheEndValue)
{
    testdesk::Reset();
    dialogLog.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = "GuiTestDialogOwner";
    RegisterClassA(&wc);
    HWND main = CreateWindowExA(0, "GuiTestDialogOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                                nullptr, nullptr);
    mainCommands = 0;
    HWND seenDialog = nullptr;
    testdesk::WhenModalDialogIdle([&](HWND dlg) {
        seenDialog = dlg;
        PostMessageA(main, WM_COMMAND, 12, 0);  // a command for the owner while the dialog is open
    });
    testdesk::WhenModalDialogIdle([&](HWND dlg) {
        EXPECT_EQ(mainCommands, 1);
        EXPECT_EQ(testdesk::FindByTemplate("AboutBox"), dlg);
        testdesk::Click(dlg, IDOK);
    });
    EXPECT_EQ(DialogBoxParamA(nullptr, "ABOUTBOX", main, RecordingDialog, 0), 77);
    EXPECT_EQ(mainCommands, 1);
    EXPECT_FALSE(IsWindow(seenDialog));
    EXPECT_EQ(DialogGot(WM_INITDIALOG).size(), 1u);
}

// Our test desktop's guard against a hang and the headless presenter's mirror on standard error
// are our layer's own: layer_tests.exe (under Wine) leaves these cases out.
#ifndef _WIN32
TEST(DialogBox, WithNothingToDoUnderTheTestDesktopEndsInsteadOfHanging)
{
    testdesk::Reset();
    EXPECT_EQ(DialogBoxParamA(nullptr, "AboutBox", nullptr, RecordingDialog, 0), IDCANCEL);
    EXPECT_EQ(testdesk::FindByTemplate("AboutBox"), nullptr);
}

TEST(Dialogs, APanelWithOneListBoxAndNoButtonsIsMirroredAsAProgressPanel)
{
    testdesk::Reset();
    HWND main = MainWindow();
    ::testing::internal::CaptureStderr();
    HWND panel = CreateDialogParamA(nullptr, "Progress2", main, RecordingDialog, 0);
    SendDlgItemMessageA(panel, IDC_TEXT_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Create BitMap     1 MB"));
    DestroyWindow(panel);
    HWND control = CreateDialogParamA(nullptr, "DIALOG_8", main, RecordingDialog, 0);
    SendDlgItemMessageA(control, IDC_LEFT_BOX, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("not a panel line"));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Create BitMap     1 MB"), std::string::npos) << err;
    EXPECT_EQ(err.find("not a panel line"), std::string::npos) << err;
}

TEST(Windows, TheMainWindowsTitleIsTheStatusLine)
{
    testdesk::Reset();
    guitest::RegisterRecorder();
    HWND main = CreateWindowExA(0, "GuiTestRecorder", "", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, nullptr,
                                LoadMenuA(nullptr, "GenericMenu"), nullptr, nullptr);
    ASSERT_NE(GetMenu(main), nullptr);
    HWND plain = guitest::MakeTopLevel(0, 0, 10, 10);
    ::testing::internal::CaptureStderr();
    SetWindowTextA(main, " Pelorix Saving B408x408.bmp, Size 0.5 MB");
    SetWindowTextA(plain, "not a status");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[status]  Pelorix Saving B408x408.bmp, Size 0.5 MB\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("not a status"), std::string::npos) << err;
}
#endif

TEST(LoadImage, LoadsTheBuiltInBitmapsAsDibSections)
{
    testdesk::Reset();
    long before = layer::LiveCount(layer::Kind::Bitmap);
    struct Case {
        const char *name;
        int size;
    } cases[] = {{"B204X204", 204}, {"b288x288", 288}};
    for (const Case &c : cases) {
        HBITMAP bm = static_cast<HBITMAP>(
            LoadImageA(GetModuleHandleA(nullptr), c.name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bm, nullptr) << c.name;
        BITMAP info{};
        GetObjectA(bm, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, c.size);
        EXPECT_EQ(info.bmHeight, c.size);
        EXPECT_EQ(info.bmBitsPixel, 24);
        EXPECT_NE(info.bmBits, nullptr);
        // GetDIBits into a 24-bit bottom-up buffer gives back the section's own bits.
        BITMAPINFO out{};
        out.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), c.size, c.size, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<BYTE> bits(static_cast<size_t>(3 * c.size * c.size));
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetDIBits(screen, bm, 0, static_cast<UINT>(c.size), bits.data(), &out, DIB_RGB_COLORS), c.size);
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(std::memcmp(bits.data(), info.bmBits, bits.size()), 0);
        DeleteObject(bm);
    }
    SetLastError(0);
    EXPECT_EQ(LoadImageA(nullptr, "B999X999", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(layer::LiveCount(layer::Kind::Bitmap), before);
}

TEST(Cursors, ArrowAndWaitAreDistinctAndSetCursorGivesThePreviousOne)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW), wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(arrow, wait);
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(SetCursor(arrow), wait);
}

}  // namespace
