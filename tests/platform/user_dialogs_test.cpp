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
    // Dialog units at base units 8 x 16: x pixels = 2 x, y pixels = 2 y. A drop-down combo box
    // is one line high (13-pixel font plus its frame); its template height is its list's. A
    // list box is cut to its whole rows of 13 pixels inside its border.
    struct Control {
        int id;
        const char *text;
        RECT rect;
    } controls[] = {
        {IDC_LEFT_BOX, "", {10, 70, 330, 358}},
        {IDC_BOTTOM_BOX, "", {10, 374, 400, 389}},
        {IDC_SIZE_COMBO, "", {430, 140, 510, 161}},
        {IDC_WRITE_THROUGH, "", {550, 328, 572, 348}},
        {IDC_RUN_TESTS, "RunTests", {430, 360, 510, 388}},
        {IDC_EXIT, "Exit", {510, 360, 590, 388}},
        {IDC_LAST, "Last", {430, 70, 510, 98}},
        {IDC_SELECT, "Select", {510, 70, 590, 98}},
    };
    for (const Control &c : controls) {
        RECT r = testdesk::ControlRect(dlg, c.id);
        EXPECT_EQ(testdesk::ControlText(dlg, c.id), c.text) << c.id;
        EXPECT_EQ(r.left, c.rect.left) << c.id;
        EXPECT_EQ(r.top, c.rect.top) << c.id;
        EXPECT_EQ(r.right, c.rect.right) << c.id;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.id;
    }
    EXPECT_EQ(testdesk::ControlText(dlg, 100), "Maximum Image MBytes");  // the first of the id-100 texts
    // The client area is the template's size; the template's position is that of the dialog's
    // upper-left corner, its frame's, in the owner's client area (so the owner's menu bar above
    // that client area is left uncovered).
    RECT client, frame, mainFrame;
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(client.bottom, 424);
    GetWindowRect(dlg, &frame);
    GetWindowRect(main, &mainFrame);
    POINT mainClient{mainFrame.left + GetSystemMetrics(SM_CXBORDER),
                     mainFrame.top + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION)};
    EXPECT_EQ(frame.left, mainClient.x + 2);
    EXPECT_EQ(frame.top, mainClient.y + 2);
    EXPECT_TRUE(IsWindowVisible(dlg));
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
