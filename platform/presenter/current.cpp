// The choice of presenter, made once, and the flush that GDI's pixel reads wait on.
#include "platform/layer.h"
#include "presenter/headless.h"

namespace layer {

// Headless is the only back end for now; a display presenter joins the choice here.
const Presenter &CurrentPresenter() {
    static const Presenter &chosen = HeadlessPresenter();
    return chosen;
}

void FlushDrawing() { CurrentPresenter().flush(); }

}  // namespace layer
