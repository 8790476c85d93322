// What the controls' painting shares: the paint bracket, text in the dialog font, word
// wrapping and the focus frame.
#include "platform/user/controls/controls.h"

namespace layer::controls {

void Paint(HWND control, const std::function<void(HDC, const RECT &)> &draw)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (dc) {
        RECT client;
        GetClientRect(control, &client);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        draw(dc, client);
    }
    EndPaint(control, &paint);
}

int TextWidthOn(HDC dc, std::string_view text)
{
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int LineHeightOn(HDC dc)
{
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, "X", 1, &size);
    return size.cy;
}

void PutText(HDC dc, int x, int y, std::string_view text)
{
    TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
}

namespace {

void WrapParagraph(HDC dc, std::string_view text, int width, std::vector<std::string> *lines)
{
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(at, end - at);
        std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && TextWidthOn(dc, longer) > width) {
            lines->push_back(line);
            line = std::string(word);
        } else {
            line = longer;
        }
        at = end + 1;
    }
    lines->push_back(line);
}

}  // namespace

// Line breaks in the text start new lines; the words between them wrap.
std::vector<std::string> WrapWords(HDC dc, std::string_view text, int width)
{
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        size_t end = text.find('\n', at);
        std::string_view paragraph = text.substr(at, end == std::string_view::npos ? end : end - at);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        WrapParagraph(dc, paragraph, width, &lines);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return lines;
}

LRESULT SetTextAndRepaint(HWND control, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProcA(control, WM_SETTEXT, wParam, lParam);
    InvalidateRect(control, nullptr, TRUE);
    return result;
}

void FocusFrame(HDC dc, const RECT &r, int colour)
{
    HBRUSH ink = GetSysColorBrush(colour);
    for (int x = r.left; x < r.right; x += 2) {
        RECT top{x, r.top, x + 1, r.top + 1}, bottom{x, r.bottom - 1, x + 1, r.bottom};
        FillRect(dc, &top, ink);
        FillRect(dc, &bottom, ink);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        RECT left{r.left, y, r.left + 1, y + 1}, right{r.right - 1, y, r.right, y + 1};
        FillRect(dc, &left, ink);
        FillRect(dc, &right, ink);
    }
}

}  // namespace layer::controls
