// The recording test window class of the GUI tests.
#include "tests/platform/guitestwindows.h"

namespace guitest {

std::vector<Received> &Log()
{
    static std::vector<Received> log;
    return log;
}

std::vector<Received> Only(UINT message)
{
    std::vector<Received> out;
    for (const Received &r : Log())
        if (r.message == message) out.push_back(r);
    return out;
}

static LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Log().push_back(Received{hwnd, msg, wParam, lParam});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterRecorder()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.cbWndExtra = 8;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "GuiTestRecorder";
    RegisterClassA(&wc);  // already there after the first test of a process: fine
}

HWND MakeTopLevel(int x, int y, int w, int h, DWORD style, HWND owner)
{
    RegisterRecorder();
    return CreateWindowExA(0, "GuiTestRecorder", "test", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
}

HWND MakeChild(HWND parent, int id, int x, int y, int w, int h)
{
    RegisterRecorder();
    return CreateWindowExA(0, "GuiTestRecorder", "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

HDC ScreenDc()
{
    static HDC screen = GetDC(nullptr);
    return screen;
}

}  // namespace guitest
