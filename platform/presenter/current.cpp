// The choice of presenter, made once, and the calls that reach whichever was chosen.
#include "platform/gdi/displaydraw.h"
#include "platform/layer.h"
#include "platform/presenter/headless.h"
#ifdef PELORIX_HAVE_X11
#include "platform/presenter/x11/x11.h"
#endif

namespace layer {
namespace {

struct Choice {
    const Presenter *presenter;
    const gdi::DisplayDraw *drawing;
    bool (*takeInput)(int timeoutMs);
};

// A real display where DISPLAY names one that opens; headless otherwise.
const Choice &Chosen()
{
    static const Choice choice = [] {
#ifdef PELORIX_HAVE_X11
        if (const Presenter *x = x11::OpenPresenter()) return Choice{x, &x11::Drawing(), x11::TakeInput};
#endif
        return Choice{&ChosenHeadlessPresenter(), nullptr, nullptr};
    }();
    return choice;
}

}  // namespace

const Presenter &CurrentPresenter() { return *Chosen().presenter; }

void FlushDrawing() { CurrentPresenter().flush(); }

bool TakeDisplayInput(int timeoutMs) { return Chosen().takeInput && Chosen().takeInput(timeoutMs); }

}  // namespace layer

const gdi::DisplayDraw *gdi::ActiveDisplayDraw() { return layer::Chosen().drawing; }
