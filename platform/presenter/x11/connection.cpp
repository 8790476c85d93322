// The X11 presenter: the display connection, the screen settings and the presenter's table.
#include "platform/presenter/headless.h"
#include "platform/presenter/x11/x11.h"
#include "platform/presenter/x11/xdesk.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#ifdef PELORIX_HAVE_XRANDR
#include <X11/extensions/Xrandr.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace layer::x11 {
namespace {

int firstError = 0;

int OnXError(Display *, XErrorEvent *event)
{
    if (firstError == 0) firstError = event->error_code;
    return 0;
}

int OnXIoError(Display *)
{
    std::fprintf(stderr, "pelrx: the connection to the X display was lost\n");
    std::_Exit(1);
}

// The drawing converts 0x00RRGGBB rows straight into 32-bit pixels of the server: a
// true-colour visual of depth 24 or 32 with the usual masks.
bool DrawableFormat(Display *display, int screen)
{
    Visual *v = DefaultVisual(display, screen);
    int depth = DefaultDepth(display, screen);
    return v->c_class == TrueColor && (depth == 24 || depth == 32) && v->red_mask == 0xFF0000 &&
           v->green_mask == 0xFF00 && v->blue_mask == 0xFF;
}

// The layer's fonts as fontconfig matches them for the display, through Xft.
bool LoadFonts(Display *display, XftFont *fonts[2])
{
    for (gdi::FontPick pick : {gdi::FontPick::Dialog, gdi::FontPick::Caption}) {
        FcPattern *match = gdi::MatchFont(pick);
        XftFont *font = match ? XftFontOpenPattern(display, match) : nullptr;  // which then owns the pattern
        if (!font) {
            if (match) FcPatternDestroy(match);
            return false;
        }
        fonts[pick == gdi::FontPick::Caption ? 1 : 0] = font;
    }
    return true;
}

// A window manager that follows the common conventions says so on the root window; one that
// does not is taken for none, and the layer draws its captions.
bool WindowManagerRuns(Display *display, ::Window root)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool found = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                                    &data) == Success &&
                 count == 1;
    if (data) XFree(data);
    return found;
}

// The rate RandR reports for the screen's current mode; 0 without RandR, as the screen line
// then shows none.
int RefreshRate(Display *display, ::Window root)
{
#ifdef PELORIX_HAVE_XRANDR
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return 0;
    XRRScreenConfiguration *config = XRRGetScreenInfo(display, root);
    if (!config) return 0;
    int rate = XRRConfigCurrentRate(config);
    XRRFreeScreenConfigInfo(config);
    return rate > 0 ? rate : 0;
#else
    (void)display;
    (void)root;
    return 0;
#endif
}

void StatusLine(const char *text)
{
    HeadlessPresenter().statusLine(text);
    SyncWindows();
}

void PanelText(const char *text)
{
    HeadlessPresenter().panelText(text);
    SyncWindows();
}

// Called at every step of the bar: the bar's own repaint, when its face changed, has sent its
// drawing to the server already.
void PanelBar(int position, int low, int high) { HeadlessPresenter().panelBar(position, low, high); }

void PanelClosed()
{
    HeadlessPresenter().panelClosed();
    SyncWindows();
}

// A person answers the box, which the layer shows as a dialog; the terminal still hears of it.
int MirrorMessageBox(const char *text, const char *caption, UINT)
{
    std::fprintf(stderr, "[message] %s: %s\n", caption, text);
    return 0;
}

void Flush()
{
    if (X().display) XSync(X().display, False);
}

void ShowNow() { SyncWindows(); }

}  // namespace

Connection &X()
{
    static Connection connection;
    return connection;
}

int SyncAndTakeError()
{
    XSync(X().display, False);
    int error = firstError;
    firstError = 0;
    return error;
}

const Presenter *OpenPresenter()
{
    const char *name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    Display *display = XOpenDisplay(name);
    if (!display) {
        // Said, so that a run meant for that display is not taken for one on it.
        std::fprintf(stderr, "pelrx: display %s cannot be opened: running headless\n", name);
        return nullptr;
    }
    int screen = DefaultScreen(display);
    XftFont *fonts[2] = {nullptr, nullptr};
    if (!DrawableFormat(display, screen) || !LoadFonts(display, fonts)) {
        std::fprintf(stderr, "pelrx: display %s has no 24-bit true-colour screen or no %s font: running headless\n",
                     name, gdi::kFontFamily);
        XCloseDisplay(display);
        return nullptr;
    }
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIoError);
    Connection &c = X();
    c.display = display;
    c.screen = screen;
    c.root = RootWindow(display, screen);
    c.visual = DefaultVisual(display, screen);
    c.depth = DefaultDepth(display, screen);
    // Copies come only from pixmaps, which hold every pixel: with graphics exposures on, the
    // server would answer each copy with a NoExpose event, one event for the client to read
    // per scroll step.
    XGCValues values{};
    values.graphics_exposures = False;
    c.gc = XCreateGC(display, c.root, GCGraphicsExposures, &values);
    c.fonts[0] = fonts[0];
    c.fonts[1] = fonts[1];
    static const char kChecker[] = {0x01, 0x02};  // set where x + y is even
    c.checker = XCreateBitmapFromData(display, c.root, kChecker, 2, 2);
    c.wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    c.wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    c.managed = WindowManagerRuns(display, c.root);
    static const Presenter presenter{"x11",
                                     DisplayWidth(display, screen),
                                     DisplayHeight(display, screen),
                                     c.depth,
                                     RefreshRate(display, c.root),
                                     StatusLine,
                                     PanelText,
                                     PanelBar,
                                     PanelClosed,
                                     MirrorMessageBox,
                                     Flush,
                                     ShowNow,
                                     true,
                                     HeadlessPresenter().notice};
    return &presenter;
}

}  // namespace layer::x11
