// The classic look on the headless screen, as the display shows it: frames kept whole by
// clipping the children, the active caption, the close box, the scroll bar's trough, the
// default button's ring and the focus frames.
#include "tests/platform/guitestwindows.h"
#include "platform/testdesk.h"
#include "platform/winapi.h"
#include "resources/ids.h"

#include <gtest/gtest.h>

namespace {

constexpr unsigned kNavy = 0x000080, kGrey = 0x808080, kBlack = 0x000000, kWhite = 0xFFFFFF, kFace = 0xC0C0C0;

INT_PTR CALLBACK Passive(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class UserLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdesk::Reset();
        guitest::Log().clear();
    }
    // A pixel of the caption band, left of the close box and right of any text.
    static unsigned CaptionPixel(HWND w)
    {
        RECT r = testdesk::ScreenRect(w);
        return testdesk::ScreenPixel(r.right - 40, r.top + GetSystemMetrics(SM_CYDLGFRAME) + 2);
    }
};

// The Description dialog's texts run past its client area: Windows clips a child to its
// parent's client area, so the raised frame's outer dark line stays whole down the right side.
TEST_F(UserLook, ChildrenAreClippedSoTheDialogFrameStaysWhole)
{
    HWND dialog = CreateDialogParamA(nullptr, "RelHelp", nullptr, Passive, 0);
    ASSERT_NE(dialog, nullptr);
    UpdateWindow(dialog);
    RECT r = testdesk::ScreenRect(dialog);
    int broken = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        broken += testdesk::ScreenPixel(r.right - 1, y) != kBlack || testdesk::ScreenPixel(r.right - 2, y) != kGrey;
    EXPECT_EQ(broken, 0) << "rows of the right frame painted over";
    DestroyWindow(dialog);
}

// The window the focus went into is the active one, navy; the others are grey. A click
// activates; an active owned window that goes hands the activation back to its owner.
TEST_F(UserLook, OnlyTheActiveWindowsCaptionIsNavy)
{
    HWND owner = guitest::MakeTopLevel(0, 0, 300, 200);
    HWND owned = guitest::MakeTopLevel(400, 0, 300, 200, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, owner);
    SetFocus(owner);
    EXPECT_EQ(CaptionPixel(owner), kNavy);
    EXPECT_EQ(CaptionPixel(owned), kGrey);
    RECT r = testdesk::ScreenRect(owned);
    testdesk::PointerClick(r.left + 100, r.top + 100);
    testdesk::DispatchPending();
    EXPECT_EQ(CaptionPixel(owned), kNavy);
    EXPECT_EQ(CaptionPixel(owner), kGrey);
    DestroyWindow(owned);
    EXPECT_EQ(CaptionPixel(owner), kNavy);
    EXPECT_EQ(GetFocus(), owner);
}

// The close box at the caption's right end: a raised button with a cross, which a click turns
// into SC_CLOSE.
TEST_F(UserLook, TheCloseBoxClosesTheWindow)
{
    HWND w = guitest::MakeTopLevel(100, 100, 300, 200);
    RECT r = testdesk::ScreenRect(w);
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    POINT centre{r.right - frame - 2 - 8, r.top + frame + 2 + 7};
    EXPECT_EQ(testdesk::ScreenPixel(centre.x - 6, centre.y), kFace) << "the box's face";
    EXPECT_EQ(testdesk::ScreenPixel(centre.x, centre.y), kBlack) << "the cross";
    testdesk::PointerClick(centre.x, centre.y);
    testdesk::DispatchPending();
    std::vector<guitest::Received> commands = guitest::Only(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_FALSE(IsWindow(w));
}

// The trough between the scroll bar's arrows is the classic dither of white and the face.
TEST_F(UserLook, TheScrollBarsTroughIsACheckerOfWhiteAndFace)
{
    HWND owner = guitest::MakeTopLevel(100, 100, 300, 300);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 10, 10, 200, 200,
                                owner, reinterpret_cast<HMENU>(801), nullptr, nullptr);
    for (int i = 0; i < 100; ++i)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("line"));
    testdesk::DispatchPending();
    RECT r = testdesk::ScreenRect(list);
    int x = r.right - 1 - 8, y = r.bottom - 1 - 16 - 10;  // above the down arrow, below the thumb
    unsigned a = testdesk::ScreenPixel(x, y), b = testdesk::ScreenPixel(x + 1, y), c = testdesk::ScreenPixel(x, y + 1);
    EXPECT_TRUE((a == kWhite && b == kFace) || (a == kFace && b == kWhite)) << std::hex << a << " " << b;
    EXPECT_EQ(b, c) << "a checker, not stripes";
}

// A list box with the focus and nothing selected frames its first row with dots.
TEST_F(UserLook, AListBoxWithTheFocusFramesItsCaretRow)
{
    HWND owner = guitest::MakeTopLevel(100, 100, 300, 300);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 100, owner,
                                reinterpret_cast<HMENU>(801), nullptr, nullptr);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
    testdesk::DispatchPending();
    RECT r = testdesk::ScreenRect(list);
    POINT corner{r.left + 1, r.top + 1};  // inside the border
    EXPECT_EQ(testdesk::ScreenPixel(corner.x + 150, corner.y), kWhite) << "no frame without the focus";
    SetFocus(list);
    testdesk::DispatchPending();
    EXPECT_EQ(testdesk::ScreenPixel(corner.x + 150, corner.y), kBlack);
    EXPECT_EQ(testdesk::ScreenPixel(corner.x + 151, corner.y), kWhite) << "dotted";
}

// In a message box the default button has the black ring; a Tab to the other button makes that
// one the default while it has the focus, as the dialog manager of Windows does.
TEST_F(UserLook, TheDefaultRingFollowsTheFocusBetweenPushButtons)
{
    unsigned yesBefore = 0, noBefore = 0, yesAfter = 0, noAfter = 0;
    testdesk::AnswerNextMessageBox(0);
    testdesk::WhenModalDialogIdle([&](HWND box) {
        RECT yes = testdesk::ScreenRect(GetDlgItem(box, IDYES)), no = testdesk::ScreenRect(GetDlgItem(box, IDNO));
        yesBefore = testdesk::ScreenPixel(yes.left, yes.top);
        noBefore = testdesk::ScreenPixel(no.left, no.top);
        testdesk::KeyStroke(VK_TAB, '\t');
        testdesk::DispatchPending();
        yesAfter = testdesk::ScreenPixel(yes.left, yes.top);
        noAfter = testdesk::ScreenPixel(no.left, no.top);
        testdesk::KeyStroke(VK_ESCAPE);
    });
    MessageBoxA(nullptr, "Go on?", "Question", MB_YESNO);
    EXPECT_EQ(yesBefore, kBlack) << "Yes, the default, in its ring";
    EXPECT_EQ(noBefore, kWhite) << "No's raised edge, white outermost";
    EXPECT_EQ(yesAfter, kWhite);
    EXPECT_EQ(noAfter, kBlack);
}

}  // namespace
