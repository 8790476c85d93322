// The "msctls_progress32" class: a bar with a range, a position and a step.
#include "platform/presenter/presenter.h"
#include "platform/user/controls/controls.h"

#include <algorithm>
#include <utility>

namespace layer::controls {

namespace {

struct ProgressState {
    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;
    int shownFill = -1;  // the filled width last painted, -1 before the first paint
};

// The width of the filled part of a field whose inside is inside pixels wide.
int FilledWidth(const ProgressState &bar, int inside)
{
    if (bar.high <= bar.low) return 0;
    return static_cast<int>(static_cast<long long>(std::clamp(bar.position, bar.low, bar.high) - bar.low) * inside /
                            (bar.high - bar.low));
}

int Inside(const RECT &client) { return std::max(0, static_cast<int>(client.right) - 4); }

// A change that moves the filled part repaints the bar at once (the program moves it while it
// works, between messages); the presenter, which mirrors the panel's bar, hears of every one.
// The program steps the bar after every row of its timed work, tens of thousands of times,
// and a repaint that draws the same face again would cost that work a fill of the screen
// and, on a display, a trip to the server.
void Moved(HWND hwnd, const ProgressState &bar)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    if (FilledWidth(bar, Inside(client)) != bar.shownFill) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
    CurrentPresenter().panelBar(bar.position, bar.low, bar.high);
}

// A sunken field filled from the left in the highlight colour, as far as the position goes.
void PaintBar(ProgressState &bar, HDC dc, const RECT &client)
{
    RECT field = client;
    FillRect(dc, &field, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &field, BDR_SUNKENOUTER, BF_RECT);
    bar.shownFill = FilledWidth(bar, Inside(client));
    RECT done{2, 2, 2 + bar.shownFill, client.bottom - 2};
    FillRect(dc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
}

// Sets the position, held within the range; returns the previous one.
LRESULT MoveTo(HWND hwnd, ProgressState &bar, long long position)
{
    int previous = bar.position;
    bar.position = static_cast<int>(std::clamp<long long>(position, bar.low, std::max(bar.low, bar.high)));
    Moved(hwnd, bar);
    return previous;
}

// Past the maximum the bar starts over at the minimum (and below the minimum, with a
// negative step, at the maximum).
LRESULT StepIt(HWND hwnd, ProgressState &bar)
{
    int previous = bar.position;
    long long next = static_cast<long long>(bar.position) + bar.step;
    if (next > bar.high)
        next = bar.low;
    else if (next < bar.low)
        next = bar.high;
    bar.position = static_cast<int>(next);
    Moved(hwnd, bar);
    return previous;
}

LRESULT SetRange(HWND hwnd, ProgressState &bar, LPARAM range)
{
    LRESULT previous = MAKELRESULT(bar.low, bar.high);
    bar.low = LOWORD(range);
    bar.high = HIWORD(range);
    MoveTo(hwnd, bar, bar.position);
    return previous;
}

}  // namespace

LRESULT CALLBACK ProgressBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ProgressState *kept = WindowState<ProgressState>(hwnd, message, ProgressBarProc);
    if (!kept) return DefWindowProcA(hwnd, message, wParam, lParam);
    ProgressState &bar = *kept;
    switch (message) {
    case PBM_SETRANGE: return SetRange(hwnd, bar, lParam);
    case PBM_SETPOS: return MoveTo(hwnd, bar, static_cast<int>(wParam));
    case PBM_DELTAPOS: return MoveTo(hwnd, bar, static_cast<long long>(bar.position) + static_cast<int>(wParam));
    case PBM_SETSTEP: return std::exchange(bar.step, static_cast<int>(wParam));
    case PBM_STEPIT: return StepIt(hwnd, bar);
    case PBM_GETPOS: return bar.position;
    case WM_PAINT: Paint(hwnd, [&bar](HDC dc, const RECT &client) { PaintBar(bar, dc, client); }); return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace layer::controls
