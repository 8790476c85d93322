// panelprobe.exe: prints where a top-level window's client area lies on the screen and how many
// pixels a dialog unit of the system font is, so the Wine check can click the buttons of a dialog
// (one without a font of its own) by their template coordinates.
//
//   panelprobe.exe "CAPTION"
//
// Prints "clientX clientY clientWidth clientHeight pixelsPerDluX pixelsPerDluY", then on a second
// line "windowTop frameHeight" (where the window's frame, and below it the caption, begins), and
// exits 0, or exits 1 when no window has that caption.
#include <windows.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: panelprobe.exe CAPTION\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "panelprobe: no window \"%s\"\n", argv[1]);
        return 1;
    }
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // A dialog unit is a quarter of the base width and an eighth of the base height. MapDialogRect
    // would need the dialog to belong to this process.
    const LONG base = GetDialogBaseUnits();
    std::printf("%ld %ld %ld %ld %.4f %.4f\n", (long)origin.x, (long)origin.y, (long)client.right, (long)client.bottom,
                LOWORD(base) / 4.0, HIWORD(base) / 8.0);
    RECT whole;
    GetWindowRect(window, &whole);
    std::printf("%ld %d\n", (long)whole.top, GetSystemMetrics(SM_CYFIXEDFRAME));
    return 0;
}
