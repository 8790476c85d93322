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

// The strip between two fill widths, inside the bar's edge.
RECT FillStrip(const RECT &client, int from, int to)
{
    return RECT{2 + std::min(from, to), 2, 2 + std::max(from, to), client.bottom - 2};
}

// A change that moves the filled part repaints, at once, only the strip between the old and
// the new fill (the program moves the bar while it works, between messages); the presenter,
// which mirrors the panel's bar, hears of every one. The program steps the bar after every
// row of its timed work, tens of thousands of times: a repaint of the whole face at each pixel
// of progress would cost that work a fill of the bar and, on a display, a trip to the server.
void Moved(HWND hwnd, const ProgressState &bar)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const int fill = FilledWidth(bar, Inside(client));
    if (fill != bar.shownFill) {
        if (bar.shownFill < 0) {
            InvalidateRect(hwnd, nullptr, FALSE);
        } else {
            RECT strip = FillStrip(client, bar.shownFill, fill);
            InvalidateRect(hwnd, &strip, FALSE);
        }
        UpdateWindow(hwnd);
    }
    CurrentPresenter().panelBar(bar.position, bar.low, bar.high);
}

// A sunken field filled from the left in the highlight colour, as far as the position goes;
// only what lies in the part to repaint is drawn.
void PaintBar(ProgressState &bar, HDC dc, const RECT &client, const RECT &dirty)
{
    const int fill = FilledWidth(bar, Inside(client));
    const RECT inside{2, 2, client.right - 2, client.bottom - 2};
    if (dirty.left < inside.left || dirty.top < inside.top || dirty.right > inside.right ||
        dirty.bottom > inside.bottom) {
        RECT field = client;
        FillRect(dc, &field, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &field, BDR_SUNKENOUTER, BF_RECT);
        RECT done{2, 2, 2 + fill, client.bottom - 2};
        FillRect(dc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
    } else {
        const LONG edge = 2 + fill;
        RECT face{std::max(dirty.left, edge), dirty.top, dirty.right, dirty.bottom};
        RECT done{dirty.left, dirty.top, std::min(dirty.right, edge), dirty.bottom};
        if (face.left < face.right) FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
        if (done.left < done.right) FillRect(dc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    bar.shownFill = fill;
}

void PaintBar(HWND hwnd, ProgressState &bar)
{
    PAINTSTRUCT paint;
    if (HDC dc = BeginPaint(hwnd, &paint)) {
        RECT client;
        GetClientRect(hwnd, &client);
        PaintBar(bar, dc, client, paint.rcPaint);
    }
    EndPaint(hwnd, &paint);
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
    case WM_PAINT: PaintBar(hwnd, bar); return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace layer::controls
